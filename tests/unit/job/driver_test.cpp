// The job driver run in memory: titles, dates, the job loop and its messages and statuses.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "job/date_stamp.h"
#include "job/driver.h"
#include "support/bytes.h"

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

RunResult run(std::vector<std::string_view> args, const std::map<std::string, std::string, std::less<>>& files,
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
  EXPECT_EQ(support::occurrences(r.out, "Thu Jan  1 00:00:00 1970\r\n"), 3u) << "one date for the whole run";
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
  const RunResult invalid = run({"a.txt", "-x", "b.txt"}, kFiles);
  EXPECT_EQ(invalid.status, 1);
  EXPECT_BYTES_EQ(plain.out, invalid.out);
}

TEST(Driver, StandardBuildMessages) {
  const std::string& banner = support::kBanner;
  EXPECT_EQ(run({}, kFiles, "", job::Build::STANDARD).err,
            banner + "\n    Printing...    stdin\n\n    done.\n");
  EXPECT_EQ(run({"-tX"}, kFiles, "", job::Build::STANDARD).err,
            banner + "\n    Printing...    stdin\n\n    done.\n");
  EXPECT_EQ(run({"a.txt", "missing", "b.txt"}, kFiles, "", job::Build::STANDARD).err,
            banner + "\n    Printing...    a.txt\nCan't open missing\n");
  EXPECT_EQ(run({"a.txt", "-h"}, kFiles, "", job::Build::STANDARD).err.find("done."),
            std::string::npos);
  EXPECT_EQ(run({"a.txt", "missing"}, kFiles).err, "\nCan't open missing\n");
  EXPECT_EQ(run({"a.txt", "missing"}, kFiles).status, 2);
}

TEST(Driver, EveryJobIsCompleteAndTheSameFileCanPrintTwice) {
  const RunResult once = run({"a.txt"}, kFiles);
  const RunResult twice = run({"a.txt", "a.txt"}, kFiles);
  EXPECT_BYTES_EQ(once.out + once.out, twice.out);
  const RunResult empty = run({"empty"}, kFiles);
  EXPECT_EQ(empty.out.rfind("\x1b%@", 0), 0u);
  EXPECT_EQ(empty.out.substr(empty.out.size() - 6), "\x1b" "P0J\x1b\\");
}

TEST(Driver, KanjiShiftStateStartsClearInEveryJob) {
  const std::map<std::string, std::string, std::less<>> files = {
      {"open.txt", "\x1b$B\x30\x21"}, {"plain.txt", "ab\n"}};
  const RunResult after = run({"-kj", "open.txt", "plain.txt"}, files);
  const RunResult alone = run({"-kj", "plain.txt"}, files);
  EXPECT_EQ(after.out.substr(after.out.size() - alone.out.size()), alone.out);
}

// Set-up's normalisation and a -t title's measurement stay in force for the later files of the
// run, as if an option had set them.
TEST(Driver, NormalisedSettingsAndMeasuredTitlesCarryToLaterFiles) {
  struct Case {
    const char* name;
    std::vector<std::string_view> carried;  // a run whose second job sees the first job's marks
    std::vector<std::string_view> alone;    // the second job run by itself with what it sees
  };
  const Case cases[] = {
      {"raised end page", {"-s3", "-e1", "a.txt", "-s1", "long"}, {"-s1", "-e3", "long"}},
      {"two-page JIS dump turned EUC", {"-kj", "-d2", "a.txt", "-d3", "b.txt"},
       {"-ke", "-d3", "b.txt"}},
      {"dump forces medium font", {"-d3", "a.txt", "-fl", "b.txt"}, {"-d3", "b.txt"}},
      {"title measured in the first job's code",
       {"-t", "$B0!", "-kj", "a.txt", "-ks", "b.txt"},
       {"-t", "$B0!", "-kj", "b.txt"}},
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
    if (std::string_view(c.name).starts_with("title")) {
      // The code differs, so only the footer's position and title show the measurement.
      const std::string footer = "fPage 1 of \x1b$B\x30\x21";
      EXPECT_EQ(support::occurrences(carried.out, footer), 2u);
      EXPECT_NE(alone.out.find(footer), std::string::npos);
      const auto position = [&](const std::string& out, std::size_t from) {
        const std::size_t at = out.find(footer, from);
        return out.substr(out.rfind(';', at), at - out.rfind(';', at));
      };
      EXPECT_EQ(position(carried.out, carried.out.size() - alone.out.size()),
                position(alone.out, 0));
      continue;
    }
    EXPECT_BYTES_EQ(alone.out, carried.out.substr(carried.out.size() - alone.out.size()));
  }
}

}  // namespace
