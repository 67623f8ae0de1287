// The job driver run in memory: titles, dates, the job loop and its messages and statuses, and
// what a read error or lost output does to a job and to the run.
#include "job/driver.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <map>
#include <string>
#include <vector>

#include "job/date_stamp.h"
#include "job/print_file.h"
#include "support/bytes.h"
#include "support/iconv.h"
#include "support/process.h"

namespace {

TEST(DateStamp, EnglishNamesFixedWidthAndReproducible) {
  EXPECT_EQ(job::make_date_stamp("0", 12345), "Thu Jan  1 00:00:00 1970\n");
  EXPECT_EQ(job::make_date_stamp("1700000000", 0), "Tue Nov 14 22:13:20 2023\n");
  EXPECT_EQ(job::make_date_stamp("1000000000", 0), "Sun Sep  9 01:46:40 2001\n");
  // Not a valid count: the clock (here the given moment, in local time) is used.
  for (const char* invalid : {"", "-1", "12x", "99999999999999999999"}) {
    EXPECT_EQ(job::make_date_stamp(invalid, 1700000000), job::make_date_stamp(nullptr, 1700000000));
  }
  EXPECT_EQ(job::make_date_stamp(nullptr, 1700000000).size(), 25u);
}

struct RunResult {
  int status;
  std::string out;
  std::string err;
};

RunResult run(std::vector<std::string_view> args,
              const std::map<std::string, std::string, std::less<>>& files,
              std::string_view stdin_data = "", job::Build build = job::Build::SILENT) {
  RunResult result;
  lips::Sink out = lips::Sink::to_string(result.out);
  lips::Sink err = lips::Sink::to_string(result.err);
  job::RunIO io(out, err);
  io.files = &files;
  io.stdin_data = stdin_data;
  io.source_date_epoch = "0";
  result.status = job::run(args, build, io);
  return result;
}

const std::map<std::string, std::string, std::less<>> kFiles = {
    {"a.txt", "alpha\n"}, {"b.txt", "beta\n"}, {"dir/sub/notes.txt", "n\n"}, {"empty", ""}};

TEST(Driver, TitlesFollowFileNamesUntilATitleIsGiven) {
  const RunResult r = run({"dir/sub/notes.txt", "-t", "Title", "a.txt", "b.txt"}, kFiles);
  EXPECT_EQ(r.status, 0);
  EXPECT_EQ(support::occurrences(r.out, "Page 1 of notes.txt"), 1u);
  EXPECT_EQ(support::occurrences(r.out, "Page 1 of Title"), 2u);
  EXPECT_EQ(support::occurrences(r.out, "Thu Jan  1 00:00:00 1970\r\n"), 3u)
      << "one date for the whole run";
}

TEST(Driver, TitleOnlyMeansStandardInputWithThatTitle) {
  const RunResult r = run({"-t", "notes.txt"}, kFiles, "from stdin\n");
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.out.find("from stdin"), std::string::npos);
  EXPECT_NE(r.out.find("Page 1 of notes.txt"), std::string::npos);
}

TEST(Driver, StandardInputTitleIsMeasuredInColumns) {
  // Two kanji: four columns, so the footer starts 4 pitches left of the frame's right end.
  const RunResult r = run({"-t", "\x93\xfa\x96\x7b"}, kFiles, "x\n");
  const int32_t x = 450 + 13860 - 127 * (10 + 4) - 200;
  EXPECT_NE(r.out.find("\x1b[19260;" + std::to_string(x) + "fPage 1 of \x93\xfa\x96\x7b"),
            std::string::npos);
}

TEST(Driver, OptionsAfterTheLastFileChangeNothingButStillEndTheRun) {
  const RunResult plain = run({"a.txt"}, kFiles);
  const RunResult later = run({"a.txt", "-fl", "-n"}, kFiles);
  EXPECT_BYTES_EQ(plain.out, later.out);
  const RunResult help = run({"a.txt", "-h"}, kFiles);
  EXPECT_EQ(help.status, 0);
  EXPECT_BYTES_EQ(plain.out, help.out);
  const RunResult invalid = run({"a.txt", "-q", "b.txt"}, kFiles);
  EXPECT_EQ(invalid.status, 1);
  EXPECT_BYTES_EQ(plain.out, invalid.out);
}

// What the standard build adds after a job: the -ku hint for UTF-8 read as Shift-JIS that printed
// no geta mark, and a word when the last sheet a job can have leaves input unprinted.
TEST(Driver, StandardBuildSaysWhatAJobDidNotDo) {
  const std::string& banner = support::kBanner;
  std::string pages;
  for (int k = 0; k < 30001; ++k) pages += "x\f";
  const std::map<std::string, std::string, std::less<>> files = {{"g.txt", "G\xc3\xb6ttsche\n"},
                                                                 {"pages", pages},
                                                                 {"exact", pages.substr(0, 60000)},
                                                                 {"a", "a\n"}};
  struct Case {
    std::vector<std::string_view> args;
    std::string err;
  };
  const Case cases[] = {
      {{"g.txt"}, "\n    Printing...    g.txt\n    The input looks like UTF-8: use -ku"},
      {{"-ku", "g.txt"}, "\n    Printing...    g.txt"},
      {{"-a1", "pages"},
       "\n    Printing...    pages\n    Stopped after sheet 30000: the rest of pages is not "
       "printed"},
      {{"-a1", "-e30000", "pages"},
       "\n    Printing...    pages\n    Stopped after sheet 30000: the rest of pages is not "
       "printed"},
      {{"-a1", "exact"}, "\n    Printing...    exact"},
      {{"-a1", "-e2", "pages"}, "\n    Printing...    pages"},
      {{"a", "-n", "-t", "T  x"},
       "\n    Printing...    a\n    Options after the last file change nothing: -n -t T  x"},
      {{"-", "-n"},
       "\n    Printing...    stdin\n    Options after the last file change nothing: -n"},
      {{"-n", "a"}, "\n    Printing...    a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.args.back()));
    const RunResult r = run(c.args, files, "", job::Build::STANDARD);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.err, banner + c.err + "\n\n    done.\n");
    EXPECT_EQ(run(c.args, files).err, "") << "the silent build says nothing";
  }
}

TEST(Driver, StandardBuildMessages) {
  const std::string& banner = support::kBanner;
  EXPECT_EQ(run({}, kFiles, "", job::Build::STANDARD).err,
            banner + "\n    Printing...    stdin\n\n    done.\n");
  EXPECT_EQ(run({"-tX"}, kFiles, "", job::Build::STANDARD).err,
            banner + "\n    Printing...    stdin\n\n    done.\n");
  EXPECT_EQ(run({"a.txt", "missing", "b.txt"}, kFiles, "", job::Build::STANDARD).err,
            banner + "\n    Printing...    a.txt\nCan't open missing: No such file or directory\n");
  EXPECT_EQ(run({"a.txt", "-h"}, kFiles, "", job::Build::STANDARD).err.find("done."),
            std::string::npos);
  EXPECT_EQ(run({"a.txt", "missing"}, kFiles).err,
            "\nCan't open missing: No such file or directory\n");
  EXPECT_EQ(run({"a.txt", "missing"}, kFiles).status, 2);
}

TEST(Driver, EveryJobIsCompleteAndTheSameFileCanPrintTwice) {
  const RunResult once = run({"a.txt"}, kFiles);
  const RunResult twice = run({"a.txt", "a.txt"}, kFiles);
  EXPECT_BYTES_EQ(once.out + once.out, twice.out);
  const RunResult empty = run({"empty"}, kFiles);
  EXPECT_EQ(empty.out.rfind("\x1b%@", 0), 0u);
  EXPECT_EQ(empty.out.substr(empty.out.size() - 6),
            "\x1b"
            "P0J\x1b\\");
}

TEST(Driver, KanjiShiftStateStartsClearInEveryJob) {
  const std::map<std::string, std::string, std::less<>> files = {{"open.txt", "\x1b$B\x30\x21"},
                                                                 {"plain.txt", "ab\n"}};
  const RunResult after = run({"-kj", "open.txt", "plain.txt"}, files);
  const RunResult alone = run({"-kj", "plain.txt"}, files);
  EXPECT_EQ(after.out.substr(after.out.size() - alone.out.size()), alone.out);
}

// Set-up's normalisation stays in force for the later files of the run, as if an option had set
// it; a -t title is not measured once for all, but written in each job's code.
TEST(Driver, NormalisedSettingsCarryToLaterFilesAndTitlesFollowEachJobsCode) {
  struct Case {
    const char* name;
    std::vector<std::string_view> carried;  // a run whose second job sees the first job's marks
    std::vector<std::string_view> alone;    // the second job run by itself with what it sees
  };
  const Case cases[] = {
      {"raised end page", {"-s3", "-e1", "a.txt", "-s1", "long"}, {"-s1", "-e3", "long"}},
      {"two-page JIS dump turned EUC",
       {"-kj", "-d2", "a.txt", "-d3", "b.txt"},
       {"-ke", "-d3", "b.txt"}},
      {"dump forces medium font", {"-d3", "a.txt", "-fl", "b.txt"}, {"-d3", "b.txt"}},
      // A title is written in each job's own code, so a JIS title's shifts never reach a
      // Shift-JIS job.
      {"title in each job's code",
       {"-t", "\x1b$B\x30\x21", "-kj", "a.txt", "-ks", "b.txt"},
       {"-t", "\x1b$B\x30\x21", "-ks", "b.txt"}},
  };
  std::map<std::string, std::string, std::less<>> files = kFiles;
  files["long"] = std::string(70 * 66 * 4, 'x');  // four sheets of lines of 107 columns
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult carried = run(c.carried, files);
    const RunResult first = run({c.carried.begin(), c.carried.begin() + 3}, files);
    const RunResult alone = run(c.alone, files);
    ASSERT_EQ(carried.status, 0) << carried.err;
    ASSERT_GT(carried.out.size(), first.out.size());
    EXPECT_BYTES_EQ(alone.out, carried.out.substr(carried.out.size() - alone.out.size()));
  }
}

// A job whose input fails to read is finished as if its input ended there, byte for byte, and
// reports the failure.
TEST(PrintFile, ReadErrorFinishesTheJobAsTheEndOfItsInput) {
  std::string lines;
  for (int i = 0; lines.size() < 200 * 1024; ++i) lines += "line " + std::to_string(i) + "\n";
  struct Case {
    const char* name;
    bool dump;
    int32_t pages_per_sheet;
    std::size_t fail_after;  // bytes read before the error
  };
  const Case cases[] = {
      {"text, at the start", false, 2, 0},
      {"text, inside a line of a later block", false, 2, 100000},
      {"text, one page a sheet", false, 1, 150003},
      {"two-page dump, inside a row", true, 2, 70001},
      {"three-page dump, a few bytes", true, 3, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    job::JobSettings settings;
    settings.dump_mode = c.dump;
    settings.pages_per_sheet = c.pages_per_sheet;
    settings.title = "T";
    job::normalise_settings(settings);
    const job::JobPlan plan = job::plan_job(settings, "Thu Jan  1 00:00:00 1970\n");

    support::MemoryPrinter failing;
    input::InputStream input;
    input.attach_memory(lines, true, plan.input_mode);
    input.fail_memory_read_after(c.fail_after);
    const job::JobReport failed = job::print_file(plan, input, failing.out);

    support::MemoryPrinter cut;
    input.attach_memory(std::string_view(lines).substr(0, c.fail_after), true, plan.input_mode);
    const job::JobReport ended = job::print_file(plan, input, cut.out);

    EXPECT_TRUE(failed.read_failed);
    EXPECT_FALSE(ended.read_failed);
    EXPECT_BYTES_EQ(cut.output(), failing.output());
    EXPECT_TRUE(failing.output().ends_with(support::kEndJob));
  }
}

const std::string kWriteError = "\nCan't write to standard output\n";

// A run on disk: files by their paths, standard input from `stdin_fd`, standard output to
// `out_fd` or, when it is -1, into memory.
RunResult run_on_disk(std::vector<std::string_view> args, int stdin_fd, job::Build build,
                      int out_fd = -1) {
  RunResult result;
  lips::Sink out = out_fd < 0 ? lips::Sink::to_string(result.out) : lips::Sink::to_fd(out_fd);
  lips::Sink err = lips::Sink::to_string(result.err);
  job::RunIO io(out, err);
  io.stdin_fd = stdin_fd;
  io.source_date_epoch = "0";
  result.status = job::run(args, build, io);
  return result;
}

class DiskRun : public ::testing::Test {
 protected:
  void SetUp() override {
    a_ = dir_.write("a.txt", "alpha\n");
    b_ = dir_.write("b.txt", "beta\n");
    mem_ = dir_.write("mem", "");  // an empty file with the title of /proc/self/mem
    empty_fd_ = open(mem_.c_str(), O_RDONLY);
    mem_fd_ = open("/proc/self/mem", O_RDONLY);
    ASSERT_GE(empty_fd_, 0);
    ASSERT_GE(mem_fd_, 0);
  }
  void TearDown() override {
    close(empty_fd_);
    close(mem_fd_);
  }

  support::TempDir dir_;
  std::string a_, b_, mem_;
  int empty_fd_ = -1;
  int mem_fd_ = -1;  // opens, and its first read fails with EIO
};

// A read error finishes that job as the end of the input would, reports the name, ends the run
// with status 2 whichever build, and no later file is printed.
TEST_F(DiskRun, ReadErrorEndsTheRunWithStatusTwo) {
  const std::string_view mem = "/proc/self/mem";
  struct Case {
    const char* name;
    std::vector<std::string_view> args;
    std::vector<std::string_view> as_if;  // the run it prints, with an empty input in its place
    bool stdin_fails;
    job::Build build;
    std::string err;  // after the banner in the standard build
  };
  const Case cases[] = {
      {"a file",
       {mem},
       {mem_},
       false,
       job::Build::STANDARD,
       "\n    Printing...    /proc/self/mem\nCan't read /proc/self/mem: Input/output error\n"},
      {"a file between two",
       {a_, mem, b_},
       {a_, mem_},
       false,
       job::Build::STANDARD,
       "\n    Printing...    " + a_ + "\n    Printing...    /proc/self/mem" +
           "\nCan't read /proc/self/mem: Input/output error\n"},
      {"silent",
       {a_, mem, b_},
       {a_, mem_},
       false,
       job::Build::SILENT,
       "\nCan't read /proc/self/mem: Input/output error\n"},
      {"a dump",
       {"-d3", mem},
       {"-d3", mem_},
       false,
       job::Build::SILENT,
       "\nCan't read /proc/self/mem: Input/output error\n"},
      {"standard input",
       {"-n"},
       {"-n"},
       true,
       job::Build::STANDARD,
       "\n    Printing...    stdin\nCan't read stdin: Input/output error\n"},
      {"standard input, silent",
       {},
       {},
       true,
       job::Build::SILENT,
       "\nCan't read stdin: Input/output error\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RunResult failed = run_on_disk(c.args, c.stdin_fails ? mem_fd_ : empty_fd_, c.build);
    const RunResult as_if = run_on_disk(c.as_if, empty_fd_, job::Build::SILENT);
    EXPECT_EQ(failed.status, 2);
    ASSERT_EQ(as_if.status, 0);
    EXPECT_BYTES_EQ(as_if.out, failed.out);
    const bool standard = c.build == job::Build::STANDARD;
    EXPECT_EQ(failed.err, (standard ? support::kBanner : "") + c.err);
  }
}

// Once standard output cannot be written, the job in progress reads no further, no later file
// is opened, and the run ends with status 3 and one message.
TEST_F(DiskRun, LostOutputStopsTheReadingAndTheRun) {
  // 64 MiB of zero bytes that take no room: far more than is read before the output fails.
  const std::string huge = dir_.write("huge", "");
  ASSERT_EQ(truncate(huge.c_str(), 64L << 20), 0);
  const int huge_fd = open(huge.c_str(), O_RDONLY);
  const int full_fd = open("/dev/full", O_WRONLY);
  ASSERT_GE(huge_fd, 0);
  ASSERT_GE(full_fd, 0);
  struct Case {
    const char* name;
    std::vector<std::string_view> args;
    bool stdin_huge;
    int status;
    std::string err;  // after the banner
  };
  const Case cases[] = {
      {"standard input", {}, true, 3, "\n    Printing...    stdin" + kWriteError},
      {"a dump of standard input", {"-d2"}, true, 3, "\n    Printing...    stdin" + kWriteError},
      {"a named file", {huge}, false, 3, "\n    Printing...    " + huge + kWriteError},
      {"later names are not opened",
       {a_, "missing", b_},
       false,
       3,
       "\n    Printing...    " + a_ + kWriteError},
      // The read error comes before any output is written.
      {"a read error first",
       {"/proc/self/mem", a_},
       false,
       2,
       "\n    Printing...    /proc/self/mem\nCan't read /proc/self/mem: Input/output error\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(lseek(huge_fd, 0, SEEK_SET), 0);
    const RunResult result =
        run_on_disk(c.args, c.stdin_huge ? huge_fd : empty_fd_, job::Build::STANDARD, full_fd);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(result.err, support::kBanner + c.err);
    if (c.stdin_huge) {
      // A few blocks at most: the output buffer fills and fails, then the next read stops.
      EXPECT_LE(lseek(huge_fd, 0, SEEK_CUR), 16 * 64 * 1024);
    }
  }
  close(full_fd);
  close(huge_fd);
}

// A UTF-8 job prints what a Shift-JIS job prints for the text converted: the conversion is the
// only difference, and a file's title is converted as UTF-8 too.
const std::string kJapanese =
    "東京の天気は晴れのち曇り、最高気温は２３度の予想です。ﾊﾟｿｺﾝ教室で「はじめての"
    "プログラミング」講座が開かれます。\n参加費は500円です。\t敬具\n";

TEST(Utf8Job, PrintsAsTheShiftJisOfItsText) {
  const std::string utf8 = "\xef\xbb\xbf" + kJapanese +
                           "\xe2\x80\x94\xef\xbd\x9e\xe2\x91\xa0 caf\xc3\xa9 "
                           "\xe2\x82\xac \xf0\x9f\x98\x80\xff\r\n";
  const std::string sjis = support::convert("SHIFT_JIS", kJapanese) +
                           "\x81\x5c\x81\x60(1) cafe EUR \x81\xac\x81\xac\r\n";
  const std::map<std::string, std::string, std::less<>> files = {
      {"dir/\xe5\xa0\xb1\xe5\x91\x8a.txt", utf8},  // 報告.txt
      {"dir/\x95\xf1\x8d\x90.txt", sjis},          // the same name in Shift-JIS
  };
  const RunResult u = run({"-ku", "dir/\xe5\xa0\xb1\xe5\x91\x8a.txt"}, files);
  const RunResult s = run({"-ks", "dir/\x95\xf1\x8d\x90.txt"}, files);
  ASSERT_EQ(u.status, 0) << u.err;
  EXPECT_BYTES_EQ(s.out, u.out);
  EXPECT_EQ(support::occurrences(u.out, "Page 1 of \x95\xf1\x8d\x90.txt"), 1u);
  // Set up as Shift-JIS: mode entry 1J and ESC %0, as for -ks.
  EXPECT_EQ(u.out.find("\x1bP21;240;1J\x1b\\\x1b<\x1b%0"), 3u);

  // A -t title is UTF-8 under -ku, its controls shown and its characters converted.
  const RunResult titled =
      run({"-ku", "-t", "caf\xc3\xa9\x1b\xe5\xa0\xb1", "dir/\xe5\xa0\xb1\xe5\x91\x8a.txt"}, files);
  EXPECT_EQ(support::occurrences(titled.out, "Page 1 of cafe^[\x95\xf1"), 1u);
}

// The standard build counts the conversion's geta marks, and gives no UTF-8 hint to a job read
// as UTF-8; the title's marks are not counted.
TEST(Utf8Job, GetaMarksCountedWithoutTheHint) {
  const std::map<std::string, std::string, std::less<>> files = {
      {"u.txt", kJapanese + "\xf0\x9f\x98\x80\xe3\x81\n"},
      {"hint.txt", "\xe3\x81\x82\n"},  // valid UTF-8, an invalid pair in Shift-JIS
      {"a.txt", "ascii\n"}};
  const std::string counted = "\n    Characters printed as geta marks (no printable form): 2\n";
  EXPECT_EQ(run({"-ku", "u.txt"}, files, "", job::Build::STANDARD).err,
            support::kBanner + "\n    Printing...    u.txt" + counted + "\n    done.\n");
  EXPECT_NE(run({"-ks", "hint.txt"}, files, "", job::Build::STANDARD)
                .err.find(": 1 (the input looks like UTF-8: use -ku)"),
            std::string::npos);
  EXPECT_EQ(run({"-ku", "hint.txt"}, files, "", job::Build::STANDARD).err,
            support::kBanner + "\n    Printing...    hint.txt\n\n    done.\n");
  EXPECT_EQ(run({"-ku", "-t", "\xf0\x9f\x98\x80", "a.txt"}, files, "", job::Build::STANDARD).err,
            support::kBanner + "\n    Printing...    a.txt\n\n    done.\n");
}

// -ka: each input is printed as the job of the code found in it, which the progress line names;
// the code found holds for that input only, and naming a code ends the detection.
TEST(DetectedCode, EachInputAsTheJobOfItsCode) {
  const std::map<std::string, std::string, std::less<>> files = {
      {"sjis.txt", support::convert("SHIFT_JIS", kJapanese)},
      {"euc.txt", support::convert("EUC-JP", kJapanese)},
      {"jis.txt", support::convert("ISO-2022-JP", "東京の天気は晴れ。\n参加費は500円です。\n")},
      {"utf8.txt", kJapanese},
      {"ascii.txt", "plain text\n"},
  };
  const struct {
    const char* file;
    const char* option;
    const char* found;
  } inputs[] = {{"sjis.txt", "-ks", "Shift-JIS"},
                {"euc.txt", "-ke", "EUC"},
                {"jis.txt", "-kj", "JIS"},
                {"utf8.txt", "-ku", "UTF-8"},
                {"ascii.txt", "-ks", "Shift-JIS"}};
  std::vector<std::string_view> detected = {"-ka"};
  std::string expected_out;
  std::string expected_err = support::kBanner;
  for (const auto& input : inputs) {
    detected.push_back(input.file);
    expected_out += run({input.option, input.file}, files).out;
    expected_err += std::string("\n    Printing...    ") + input.file + " (" + input.found + ")";
  }
  const RunResult r = run(detected, files, "", job::Build::STANDARD);
  EXPECT_EQ(r.status, 0);
  EXPECT_BYTES_EQ(expected_out, r.out);
  EXPECT_EQ(r.err, expected_err + "\n\n    done.\n");

  // A named code ends the detection; standard input is detected the same way.
  const RunResult named = run({"-ka", "-ke", "utf8.txt"}, files, "", job::Build::STANDARD);
  EXPECT_EQ(named.err.find("(UTF-8)"), std::string::npos);
  const RunResult piped = run({"-ka"}, files, kJapanese, job::Build::STANDARD);
  EXPECT_BYTES_EQ(run({"-ku"}, files, kJapanese).out, piped.out);
  EXPECT_NE(piped.err.find("Printing...    stdin (UTF-8)\n"), std::string::npos);
}

// A two-page dump found to be JIS runs as EUC, as -kj does, but says JIS; one found to be UTF-8
// has the UTF-8 kanji column. The next file is detected afresh.
TEST(DetectedCode, DumpsRunAsTheirCodeAllows) {
  const std::map<std::string, std::string, std::less<>> files = {
      {"jis.txt", support::convert("ISO-2022-JP", "東京の天気は晴れ。\n")},
      {"utf8.txt", kJapanese},
  };
  const RunResult r = run({"-ka", "-d2", "jis.txt", "utf8.txt"}, files, "", job::Build::STANDARD);
  EXPECT_BYTES_EQ(
      run({"-ke", "-d2", "jis.txt"}, files).out + run({"-ku", "-d2", "utf8.txt"}, files).out,
      r.out);
  EXPECT_NE(r.err.find("jis.txt (JIS)\n    Printing...    utf8.txt (UTF-8)\n"), std::string::npos)
      << r.err;
  EXPECT_NE(r.out.find("[  Kanji(UTF-8) ]"), std::string::npos);
}

}  // namespace
