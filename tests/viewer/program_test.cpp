// folioset-view as a user runs it: the listing of FolioSet's jobs, garbage listed as unknown
// with its offsets, and the exit statuses.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "sample_jobs.h"
#include "support/process.h"

namespace {

using viewer_test::Encoding;

support::ProgramResult view(std::vector<std::string> args, const std::string& stream,
                            const std::string& cwd = "") {
  support::ProgramRun run;
  run.binary = VIEWER_BIN;
  run.args = std::move(args);
  run.stdin_pipe = stream;
  run.cwd = cwd;
  return support::run_program(run);
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

struct ListCase {
  const char* name;
  std::vector<std::string> args;
  Encoding code;
};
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
    EXPECT_TRUE(offset > previous || &line == &lines.front()) << line;
    previous = offset;
  }
  EXPECT_EQ(lines.front().substr(0, 18), "       0  ESC % @ ");
  EXPECT_NE(lines.back().find("end of job 1"), std::string::npos) << lines.back();
}

INSTANTIATE_TEST_SUITE_P(Jobs, Listing, ::testing::ValuesIn(list_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Listing, SaysWhatEachCommandMeans) {
  const std::string stream =
      viewer_test::print({"sample.txt"}, {{"sample.txt", viewer_test::sample_sjis()}});
  const support::ProgramResult result = view({"-l", "-"}, stream);
  ASSERT_EQ(result.status, 0);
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
  const std::size_t first = 0, second = stream.find("\x1b[900;600f");
  stream.insert(second, "\x1b[99x");
  stream.insert(first, "\x07");
  const std::size_t third = stream.size();
  stream += "\x1bP21;";
  const support::ProgramResult result = view({"-l"}, stream);
  EXPECT_EQ(result.status, 4);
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
  EXPECT_NE(result.err.find("3 unknown commands skipped"), std::string::npos) << result.err;
}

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
    const support::ProgramResult result = view(c.args, "");
    EXPECT_EQ(result.status, c.status) << c.args[0] << " " << c.args.back() << ": " << result.err;
    if (c.status != 0) {
      EXPECT_NE(result.err, "");
    }
  }
  const support::ProgramResult help = view({"-h"}, "");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.out.find("usage: folioset-view"), std::string::npos);
}

// Standard output that takes nothing (/dev/full) ends the run with status 3 and says so, as a
// drawing that cannot be written does; a drawing asked for as well is still made.
TEST(ExitStatus, AListingThatCannotBeWrittenEndsWithThree) {
  support::TempDir dir;
  std::string long_text;
  for (int i = 0; i < 20; ++i) long_text += viewer_test::sample_sjis();
  const std::string short_job = dir.write(
      "short.lips", viewer_test::print({"s.txt"}, {{"s.txt", viewer_test::sample_sjis()}}));
  const std::string long_job =
      dir.write("long.lips", viewer_test::print({"l.txt"}, {{"l.txt", long_text}}));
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
    run.stdout_path = "/dev/full";
    const support::ProgramResult result = support::run_program(run);
    EXPECT_EQ(result.status, 3) << c.name << ": " << result.err;
    EXPECT_NE(
        result.err.find("folioset-view: can't write standard output: No space left on device"),
        std::string::npos)
        << c.name << ": " << result.err;
    if (!c.drawn.empty()) {
      EXPECT_EQ(support::read_file(c.drawn).substr(0, 5), "%PDF-") << c.name;
    }
  }
}

TEST(Output, ASTreamWithoutSheetsWritesNoFile) {
  support::TempDir dir;
  const std::string stream =
      viewer_test::print({"-s5", "sample.txt"}, {{"sample.txt", viewer_test::sample_sjis()}});
  const support::ProgramResult result = view({"-o", "out.pdf"}, stream, dir.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.err.find("no sheet"), std::string::npos);
  EXPECT_EQ(support::read_file(dir.path() + "/out.pdf"), "");
}

}  // namespace
