// folioset-view as a user runs it: the listing of FolioSet's jobs, garbage and 8-bit controls
// listed as unknown with their offsets, and the exit statuses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "sample_jobs.h"
#include "support/process.h"

namespace {

using viewer_test::Encoding;

// Runs the viewer binary with the given arguments, feeding `stream` to its standard input; `cwd`
// is passed to the run unchanged, and most callers leave it empty.
support::ProgramResult view(std::vector<std::string> args, const std::string& stream,
                            const std::string& cwd = "") {
  support::ProgramRun run;
  run.binary = VIEWER_BIN;
  run.args = std::move(args);
  run.stdin_pipe = stream;
  run.cwd = cwd;
  return support::run_program(run);
}

// Splits on '\n' with std::getline, so a final newline adds no empty last line and empty text
// gives no lines at all.
std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// One listing case: `args` are folioset's options, placed before the file name, and `code` is the
// kanji code the sample text is converted to before printing.
struct ListCase {
  const char* name;
  std::vector<std::string> args;
  Encoding code;
};
// Google Test calls this to show a failing parameter, so a case appears by its name instead of as
// raw bytes.
void PrintTo(const ListCase& c, std::ostream* out) {
  *out << c.name;
}

const ListCase list_cases[] = {
    {"default", {}, Encoding::SJIS},
    {"lips3_euc_small", {"-3", "-ke", "-fs"}, Encoding::EUC},
    {"jis_b4_three_numbered", {"-kj", "-b3", "-n"}, Encoding::JIS},
    {"portrait_large", {"-a0", "-fl"}, Encoding::SJIS},
    {"dump_two", {"-d2"}, Encoding::SJIS},
    {"dump_three_lips3", {"-3", "-d3"}, Encoding::SJIS},
};

class Listing : public ::testing::TestWithParam<ListCase> {};

// Each listing line must begin with its decimal offset. std::stoul throws on a line that does not,
// which fails the test. Offsets must rise strictly from line to line, and no line may mention
// "unknown".
TEST_P(Listing, ShowsEveryCommandOfASampleJobAndNothingUnknown) {
  const ListCase& c = GetParam();
  std::vector<std::string> args = c.args;
  args.push_back("sample.txt");
  const std::string stream = viewer_test::print(
      args, {{"sample.txt", viewer_test::sjis_to(c.code, viewer_test::sample_sjis())}});
  const support::ProgramResult result = view({"-l"}, stream);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_EQ(result.err, "");
  const std::vector<std::string> lines = lines_of(result.out);
  ASSERT_FALSE(lines.empty());
  std::size_t previous = 0;
  for (const std::string& line : lines) {
    EXPECT_EQ(line.find("unknown"), std::string::npos) << line;
    const std::size_t offset = std::stoul(line);
    // The address comparison exempts the first line, whose offset 0 is not greater than the
    // starting `previous` of 0.
    EXPECT_TRUE(offset > previous || &line == &lines.front()) << line;
    previous = offset;
  }
  // 18 characters: offset 0 right-aligned in 8 columns, two spaces, then "ESC % @ " (8
  // characters).
  EXPECT_EQ(lines.front().substr(0, 18), "       0  ESC % @ ");
  EXPECT_NE(lines.back().find("end of job 1"), std::string::npos) << lines.back();
}

// The lambda names each instance after ListCase::name, so those names must be unique and usable as
// test names.
INSTANTIATE_TEST_SUITE_P(Jobs, Listing, ::testing::ValuesIn(list_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Listing, SaysWhatEachCommandMeans) {
  const std::string stream =
      viewer_test::print({"sample.txt"}, {{"sample.txt", viewer_test::sample_sjis()}});
  // Here the input is named "-" instead of being left implicit; the stream still arrives on
  // standard input.
  const support::ProgramResult result = view({"-l", "-"}, stream);
  ASSERT_EQ(result.status, 0);
  // Each meaning is searched anywhere in the output, so order is not checked. Some entries include
  // the padded command column, which pins that column's width too.
  for (const char* meaning :
       {"enter LIPS II, 240 dpi, kanji code JIS", "kanji code Shift-JIS",
        "G2 font K24M.J83: kanji, 24x24 dots, pitch 2.54 mm", "select G0 (ASCII font)",
        "page format: A4 landscape", "CSI 900;600f             move to y=900 x=600",
        "text: FolioSet sample: a short listing and some Japanese text",
        "text: 日本語の文章も印刷できます。漢字、ひらがな、カタカナ、そして半角ｶﾀｶﾅも使えます。",
        "box from y=400 x=450 to y=18860 x=14310", "underline", "bold",
        "line from y=200 x=14270 to y=200 x=14470",
        "FF                       form feed: end of sheet 1",
        "DCS 0J ST                end of job 1"}) {
    EXPECT_NE(result.out.find(meaning), std::string::npos) << meaning;
  }
}

TEST(Listing, ShowsGarbageAsHexReportsItsOffsetAndExitsFour) {
  std::string stream =
      viewer_test::print({"sample.txt"}, {{"sample.txt", viewer_test::sample_sjis()}});
  // `second` is found in the untouched stream. The CSI is inserted there before the BEL goes in at
  // 0. The BEL then shifts it by one: a match at 120 ends up at 121, hence `second + 1` below.
  const std::size_t first = 0, second = stream.find("\x1b[900;600f");
  stream.insert(second, "\x1b[99x");
  stream.insert(first, "\x07");
  // `third` is taken after both insertions, so it is the offset where the appended DCS begins.
  const std::size_t third = stream.size();
  // The DCS is left without a terminator, so the stream ends inside it.
  stream += "\x1bP21;";
  const support::ProgramResult result = view({"-l"}, stream);
  EXPECT_EQ(result.status, 4);
  // The bytes of each inserted piece (BEL, ESC [ 9 9 x, ESC P 2 1 ;) must appear on a listing line
  // that also says "unknown".
  for (const char* hex : {"07", "1B 5B 39 39 78", "1B 50 32 31 3B"}) {
    bool listed = false;
    for (const std::string& line : lines_of(result.out)) {
      listed = listed ||
               (line.find(hex) != std::string::npos && line.find("unknown") != std::string::npos);
    }
    EXPECT_TRUE(listed) << hex;
  }
  for (std::size_t offset : {first, second + 1, third}) {
    EXPECT_NE(result.err.find("offset " + std::to_string(offset) + ":"), std::string::npos)
        << offset << "\n"
        << result.err;
  }
  // Three unknown pieces give the plural wording. A single one reads "1 unknown command skipped",
  // as in the 8-bit cases.
  EXPECT_NE(result.err.find("3 unknown commands skipped"), std::string::npos) << result.err;
}

// A job cut off before its form feed and end, followed by another job: the second job's start
// ejects the first one's sheet, which holds marks, and the listing says so.
TEST(Listing, SaysWhenAJobStartEjectsTheSheetBefore) {
  const std::string job =
      viewer_test::print({"sample.txt"}, {{"sample.txt", viewer_test::sample_sjis()}});
  // A job made by print must end with a form feed and the DCS 0J ST end; the assertion checks this
  // before cutting.
  const std::string ending = "\x0c\x1bP0J\x1b\\";
  ASSERT_EQ(job.substr(job.size() - ending.size()), ending);
  const std::string cut = job.substr(0, job.size() - ending.size());
  // The cut job lacks its form feed and end, and the full job follows directly. Status 0 shows
  // that the implicit ejection is not counted as unknown.
  const support::ProgramResult result = view({"-l"}, cut + job);
  EXPECT_EQ(result.status, 0) << result.err;
  EXPECT_NE(result.out.find("ESC % @                  end of sheet 1, start of job 2 (job 1 was "
                            "not ended)"),
            std::string::npos)
      << result.out;
  // Sheet numbers continue across jobs: the full job's form feed ends sheet 2 because the job
  // start already ended sheet 1.
  EXPECT_NE(result.out.find("FF                       form feed: end of sheet 2"),
            std::string::npos);
}

// Bytes put into a FolioSet job just before its end, in the job's kanji code: a byte 80-9F
// that forms no character of the code is an 8-bit control, listed as a command of its own,
// reported with its offset and counted as unknown (status 4); one that belongs to a character
// stays text.
struct EightBitCase {
  // Used as the test name, so it must be unique.
  const char* name;
  std::vector<std::string> args;  // folioset's, for the job's kanji code
  std::string inserted;
  // The listing of the inserted bytes: offset from the first, the rest of the line.
  std::vector<std::pair<std::size_t, std::string>> listed;
  std::string reported;  // standard error, each "@N" the offset of inserted byte N
  // 4 when any inserted byte is listed as unknown, 0 when all stay text.
  int status;
};
void PrintTo(const EightBitCase& c, std::ostream* out) {
  *out << c.name;
}

// Cases with status 0 and empty standard error show bytes 80-9F kept inside a character: 93 9B as
// one Shift-JIS kanji, and 8E A1 as one EUC half-width kana. In other_c1_bytes, 8E followed by a
// space and 8F followed by B0 A1 are each listed alone.
const EightBitCase eight_bit_cases[] = {
    {"csi_in_sjis_text",
     {},
     "a\x9b"
     "4mb",
     {{0, "text, 1 bytes            text: a"},
      {1, "9B 34 6D                 unknown: 8-bit control sequence CSI 4m"},
      {4, "text, 1 bytes            text: b"}},
     "folioset-view: offset @1: unknown (8-bit control sequence): 9B 34 6D\n"
     "folioset-view: 1 unknown command skipped\n",
     4},
    {"csi_in_euc_text",
     {"-ke"},
     "\xb0\xa1\x9b"
     "900;600f\xb0\xa1",
     {{0, "text, 2 bytes            text: 亜"},
      {2, "9B 39 30 30 3B 36 30 30 66 unknown: 8-bit control sequence CSI 900;600f"},
      {11, "text, 2 bytes            text: 亜"}},
     "folioset-view: offset @2: unknown (8-bit control sequence): 9B 39 30 30 3B 36 30 30 66\n"
     "folioset-view: 1 unknown command skipped\n",
     4},
    {"csi_in_jis_text",
     {"-kj"},
     "\xb1\x9b?25h\xb2",
     {{0, "text, 1 bytes            text: ｱ"},
      {1, "9B 3F 32 35 68           unknown: 8-bit control sequence CSI ?25h"},
      {6, "text, 1 bytes            text: ｲ"}},
     "folioset-view: offset @1: unknown (8-bit control sequence): 9B 3F 32 35 68\n"
     "folioset-view: 1 unknown command skipped\n",
     4},
    {"sjis_kanji_with_trail_9b", {}, "\x93\x9b", {{0, "text, 2 bytes            text: 筒"}}, "", 0},
    {"euc_kana_after_8e", {"-ke"}, "\x8e\xa1", {{0, "text, 2 bytes            text: ｡"}}, "", 0},
    {"dcs_ended_by_9c",
     {},
     "\x90"
     "0J\x9c",
     {{0, "90 30 4A 9C              unknown: 8-bit device control string DCS 0J ST"}},
     "folioset-view: offset @0: unknown (8-bit device control string): 90 30 4A 9C\n"
     "folioset-view: 1 unknown command skipped\n",
     4},
    {"dcs_ended_by_esc_st",
     {"-ke"},
     "\x90"
     "1J\x1b\\",
     {{0, "90 31 4A 1B 5C           unknown: 8-bit device control string DCS 1J ST"}},
     "folioset-view: offset @0: unknown (8-bit device control string): 90 31 4A 1B 5C\n"
     "folioset-view: 1 unknown command skipped\n",
     4},
    {"st_alone",
     {"-kj"},
     "\x9c",
     {{0, "9C                       unknown: 8-bit control code ST"}},
     "folioset-view: offset @0: unknown (8-bit control code): 9C\n"
     "folioset-view: 1 unknown command skipped\n",
     4},
    {"other_c1_bytes",
     {"-ke"},
     "\x85\x8e \x8f\xb0\xa1",
     {{0, "85                       unknown: 8-bit control code NEL"},
      {1, "8E                       unknown: 8-bit control code SS2"},
      {2, "text, 1 bytes            text:  "},
      {3, "8F                       unknown: 8-bit control code SS3"},
      {4, "text, 2 bytes            text: 亜"}},
     "folioset-view: offset @0: unknown (8-bit control code): 85\n"
     "folioset-view: offset @1: unknown (8-bit control code): 8E\n"
     "folioset-view: offset @3: unknown (8-bit control code): 8F\n"
     "folioset-view: 3 unknown commands skipped\n",
     4},
    {"sjis_80_and_a_lead_without_trail",
     {},
     "\x80\x95 ",
     {{0, "80                       unknown: 8-bit control code PAD"},
      {1, "95                       unknown: 8-bit control code MW"},
      {2, "text, 1 bytes            text:  "}},
     "folioset-view: offset @0: unknown (8-bit control code): 80\n"
     "folioset-view: offset @1: unknown (8-bit control code): 95\n"
     "folioset-view: 2 unknown commands skipped\n",
     4},
};

class EightBitControls : public ::testing::TestWithParam<EightBitCase> {};

TEST_P(EightBitControls, AreListedReportedAndCountedAsUnknown) {
  const EightBitCase& c = GetParam();
  std::vector<std::string> args = c.args;
  args.push_back("sample.txt");
  // The kanji code comes from the options, checked in the order "-ke", then "-kj", with Shift-JIS
  // otherwise; the sample is converted to it so the inserted bytes sit in matching text.
  const Encoding code = std::find(args.begin(), args.end(), "-ke") != args.end()   ? Encoding::EUC
                        : std::find(args.begin(), args.end(), "-kj") != args.end() ? Encoding::JIS
                                                                                   : Encoding::SJIS;
  std::string stream = viewer_test::print(
      args, {{"sample.txt", viewer_test::sjis_to(code, viewer_test::sample_sjis())}});
  // The last DCS 0J ST is the job's end. Inserting just before it makes `at` the offset of the
  // first inserted byte.
  const std::size_t at = stream.rfind("\x1bP0J\x1b\\");
  ASSERT_NE(at, std::string::npos);
  stream.insert(at, c.inserted);
  const support::ProgramResult result = view({"-l"}, stream);
  EXPECT_EQ(result.status, c.status) << result.err;
  std::vector<std::string> listed;
  for (const std::string& line : lines_of(result.out)) {
    // Only lines whose offset falls in [at, at + inserted size) are compared, so the rest of the
    // job's listing is ignored.
    const std::size_t offset = std::stoul(line);
    if (offset >= at && offset < at + c.inserted.size()) listed.push_back(line);
  }
  std::vector<std::string> expected;
  for (const auto& [offset, rest] : c.listed) {
    char number[16];
    // Rebuilds the listing's prefix: the offset right-aligned in 8 columns plus two spaces. With
    // at = 1500 and a relative offset of 4 this gives "    1504  ".
    std::snprintf(number, sizeof number, "%8zu  ", at + offset);
    expected.push_back(number + rest);
  }
  EXPECT_EQ(listed, expected);
  std::string reported = c.reported;
  // Each "@N" up to the next ':' becomes at + N. With at = 1500, "offset @3:" becomes "offset
  // 1503:". Each pass removes one '@', so the loop ends, but it relies on every '@' having a ':'
  // after it.
  for (std::size_t mark; (mark = reported.find('@')) != std::string::npos;) {
    const std::size_t end = reported.find(':', mark);
    const std::size_t offset = at + std::stoul(reported.substr(mark + 1, end - mark - 1));
    reported.replace(mark, end - mark, std::to_string(offset));
  }
  // Standard error is compared whole, so an empty `reported` means the run wrote nothing there.
  EXPECT_EQ(result.err, reported);
}

INSTANTIATE_TEST_SUITE_P(KanjiCodes, EightBitControls, ::testing::ValuesIn(eight_bit_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Statuses per the table: 0 for a listing; 2 when the input is missing or is a directory; 1 for
// the refused argument combinations (no -l or -o, the out.txt and out.png targets, two inputs,
// -x); 3 when the output directory does not exist.
TEST(ExitStatus, TellsWhatWentWrong) {
  support::TempDir dir;
  const std::string stream =
      viewer_test::print({"sample.txt"}, {{"sample.txt", viewer_test::sample_sjis()}});
  const std::string job = dir.write("job.lips", stream);
  struct Case {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"-l", job}, 0},
      {{"-l", dir.path() + "/missing.lips"}, 2},
      {{"-l", dir.path()}, 2},
      {{job}, 1},
      {{"-o", "out.txt", job}, 1},
      {{"-r", "5", "-o", "out.png", job}, 1},
      {{"-l", job, job}, 1},
      {{"-x", job}, 1},
      {{"-o", dir.path() + "/no/such/dir/out.pdf", job}, 3},
  };
  for (const Case& c : cases) {
    // Standard input is empty; every case names its input file.
    const support::ProgramResult result = view(c.args, "");
    EXPECT_EQ(result.status, c.status) << c.args[0] << " " << c.args.back() << ": " << result.err;
    // Any nonzero status must come with a message on standard error.
    if (c.status != 0) {
      EXPECT_NE(result.err, "");
    }
  }
  // -h succeeds and prints its usage to standard output.
  const support::ProgramResult help = view({"-h"}, "");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: folioset-view"), std::string::npos);
}

// Standard output that takes nothing (/dev/full) ends the run with status 3 and says so, as a
// drawing that cannot be written does; a drawing asked for as well is still made.
TEST(ExitStatus, AListingThatCannotBeWrittenEndsWithThree) {
  support::TempDir dir;
  std::string long_text;
  // Twenty copies make the long listing many times the size of the short one, so a failed write is
  // checked at both sizes.
  for (int i = 0; i < 20; ++i) long_text += viewer_test::sample_sjis();
  const std::string short_job = dir.write(
      "short.lips", viewer_test::print({"s.txt"}, {{"s.txt", viewer_test::sample_sjis()}}));
  const std::string long_job =
      dir.write("long.lips", viewer_test::print({"l.txt"}, {{"l.txt", long_text}}));
  // The leading BEL would give status 4 on its own; expecting 3 shows that a failed write outranks
  // unknown commands.
  const std::string unknown_job = dir.write("unknown.lips", "\x07" + support::read_file(short_job));
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string drawn;  // a file the run writes, or empty
  } cases[] = {
      {"short_listing", {"-l", short_job}, ""},
      {"long_listing", {"-l", long_job}, ""},
      {"listing_with_unknown_commands", {"-l", unknown_job}, ""},
      {"listing_and_drawing",
       {"-l", "-o", dir.path() + "/out.pdf", short_job},
       dir.path() + "/out.pdf"},
      {"help", {"-h"}, ""},
  };
  for (const Case& c : cases) {
    support::ProgramRun run;
    run.binary = VIEWER_BIN;
    run.args = c.args;
    // Every write to /dev/full fails with ENOSPC, whose message text the check below expects. Even
    // -h's usage output fails this way.
    run.stdout_path = "/dev/full";
    const support::ProgramResult result = support::run_program(run);
    EXPECT_EQ(result.status, 3) << c.name << ": " << result.err;
    EXPECT_NE(
        result.err.find("folioset-view: can't write standard output: No space left on device"),
        std::string::npos)
        << c.name << ": " << result.err;
    // The PDF must still be written in full enough to begin with "%PDF-".
    if (!c.drawn.empty()) {
      EXPECT_EQ(support::read_file(c.drawn).substr(0, 5), "%PDF-") << c.name;
    }
  }
}

TEST(Output, ASTreamWithoutSheetsWritesNoFile) {
  support::TempDir dir;
  const std::string stream =
      viewer_test::print({"-s5", "sample.txt"}, {{"sample.txt", viewer_test::sample_sjis()}});
  // Runs in the temporary directory so the relative out.pdf lands there.
  const support::ProgramResult result = view({"-o", "out.pdf"}, stream, dir.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.err.find("no sheet"), std::string::npos);
  // read_file must give empty text for out.pdf: no sheet means nothing is drawn.
  EXPECT_EQ(support::read_file(dir.path() + "/out.pdf"), "");
}

}  // namespace
