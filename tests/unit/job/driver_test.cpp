// The job driver run in memory: titles, dates, the job loop and its messages and statuses.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "job/driver.h"
#include "support/bytes.h"

namespace {

using job::KanjiCode;

struct TitleCase {
  const char* name;
  KanjiCode code;
  std::string text;
  bool split;
  std::string title;
  int width;
};

TEST(MeasureTitle, WidthInColumnsAfterTheLastSlash) {
  const TitleCase cases[] = {
      {"plain", KanjiCode::SJIS, "notes.txt", true, "notes.txt", 9},
      {"path", KanjiCode::SJIS, "dir/sub/notes.txt", true, "notes.txt", 9},
      {"trailing slash", KanjiCode::SJIS, "dir/", true, "", 0},
      {"backslash path", KanjiCode::SJIS, "dir\\notes.txt", true, "dir\\notes.txt", 13},
      {"no split", KanjiCode::SJIS, "a/b", false, "a/b", 3},
      {"sjis kanji", KanjiCode::SJIS, "\x93\xfa\x96\x7b.txt", true, "\x93\xfa\x96\x7b.txt", 8},
      {"sjis slash as trail byte", KanjiCode::SJIS, "\x81/x", true, "\x81/x", 3},
      {"sjis half-width kana", KanjiCode::SJIS, "\xb1\xb2", true, "\xb1\xb2", 2},
      {"sjis lone lead at end", KanjiCode::SJIS, "ab\x81", true, "ab\x81", 3},
      {"euc kanji and kana", KanjiCode::EUC, "\xc6\xfc\x8e\xb1", true, "\xc6\xfc\x8e\xb1", 3},
      {"euc lone narrow lead", KanjiCode::EUC, "\x8e", true, "\x8e", 1},
      {"jis run", KanjiCode::JIS, "\x1b$B\x46\x7c\x1b(Bx", true, "\x1b$B\x46\x7c\x1b(Bx", 3},
      {"jis slash in a kanji run", KanjiCode::JIS, "\x1b$B/a\x1b(B", true, "\x1b$B/a\x1b(B", 2},
      {"jis slash outside", KanjiCode::JIS, "a/\x1b$@\x30\x21", true, "\x1b$@\x30\x21", 2},
      {"jis unknown escape", KanjiCode::JIS, "\x1b$A", true, "\x1b$A", 3},
      {"jis escape cut short", KanjiCode::JIS, "x\x1b$", true, "x\x1b$", 3},
      {"jis lone byte in run", KanjiCode::JIS, "\x1b$Babc", true, "\x1b$Babc", 3},
  };
  for (const TitleCase& c : cases) {
    job::JobSettings settings;
    settings.kanji_code = c.code;
    job::measure_title(settings, c.text, c.split);
    EXPECT_EQ(settings.title, c.title) << c.name;
    EXPECT_EQ(settings.title_width, c.width) << c.name;
  }
}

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
  printer::Sink out = printer::Sink::to_string(result.out);
  printer::Sink err = printer::Sink::to_string(result.err);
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

}  // namespace
