// folioset-cups run as cupsd runs it: CUPS's argument list, the PPD in $PPD, the printer stream
// on standard output and message lines on standard error. Each stream must equal folioset's for
// the matching options, byte for byte; the PPD must pass cupstestppd with the filter in place.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/process.h"

namespace {

using support::ProgramResult;
using support::ProgramRun;

// The filter with title, copies and options, on `file` or (empty) standard input.
ProgramResult filter(const std::string& title, const std::string& copies,
                     const std::string& options, const std::string& file,
                     std::vector<std::string> env = {"SOURCE_DATE_EPOCH=", "TZ=UTC0"},
                     std::optional<std::string> stdin_bytes = std::nullopt) {
  ProgramRun run;
  run.binary = FOLIOSET_CUPS_BIN;
  run.args = {"7", "user", title, copies, options};
  if (!file.empty()) run.args.push_back(file);
  run.env = std::move(env);
  run.stdin_pipe = std::move(stdin_bytes);
  return support::run_program(run);
}

std::string folioset(std::vector<std::string> args, const std::string& date = "1700000000") {
  ProgramRun run;
  run.binary = FOLIOSET_BIN;
  run.args = std::move(args);
  run.env = {"SOURCE_DATE_EPOCH=" + date};
  const ProgramResult result = support::run_program(run);
  EXPECT_EQ(result.status, 0) << result.err;
  return result.out;
}

class Filter : public ::testing::Test {
 protected:
  void SetUp() override {
    text_ = dir_.write("notes.txt", "first line\n\tsecond\n\x82\xa0\x82\xa2\n");
    ppd_ = dir_.write("queue.ppd",
                      "*PPD-Adobe: \"4.3\"\n*DefaultPageSize: B4\n*DefaultFolioFont: Small\n"
                      "*DefaultFolioPagesPerSheet: 3\n*DefaultFolioCode: Shift-JIS\n");
  }
  support::TempDir dir_;
  std::string text_, ppd_;
};

TEST_F(Filter, PrintsWhatFoliosetPrintsForTheMatchingOptions) {
  const std::string created = "time-at-creation=1700000000";
  const struct Case {
    const char* name;
    std::string copies;
    std::string options;
    std::vector<std::string> folioset_args;  // before -c, -t and the file
  } cases[] = {
      {"no options", "1", created, {}},
      {"options quoted as cupsd writes them",
       "3",
       created + " FolioFont=Large FolioLineNumbers=True FolioTabWidth='8' PageSize=B4",
       {"-b2", "-fl", "-n", "-i8"}},
      {"portrait", "1", created + " orientation-requested=3 FolioLIPS=III", {"-a0", "-3"}},
      // The orientation words as cupsd passes them: the last one written counts, whatever order
      // libcups keeps; a false word names neither, and a word inside a value is no word.
      {"portrait as cupsd writes it", "1", created + " portrait", {"-a0"}},
      {"orientation-requested after landscape",
       "1",
       created + " landscape orientation-requested=3",
       {"-a0"}},
      {"landscape=true after orientation-requested",
       "1",
       created + " orientation-requested=3 FolioPagesPerSheet=3 landscape=true",
       {"-a3"}},
      {"nolandscape", "1", created + " portrait nolandscape", {"-a0"}},
      {"a quoted word", "1", created + " portrait job-name='x landscape'", {"-a0"}},
      {"EUC dump", "1", created + " FolioDump=TwoPages FolioCode=EUC", {"-d2", "-ke"}},
      {"page range", "255", created + " page-ranges=2-4", {"-s2", "-e4"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramResult printed = filter("Title", c.copies, c.options, text_);
    EXPECT_EQ(printed.status, 0) << printed.err;
    std::vector<std::string> args = c.folioset_args;
    args.insert(args.end(), {"-c" + c.copies, "-t", "Title", text_});
    EXPECT_BYTES_EQ(folioset(args), printed.out);
  }
}

TEST_F(Filter, StandardInputWhenNoFileIsNamed) {
  const ProgramResult printed = filter("Title", "1", "time-at-creation=1700000000", "",
                                       {"SOURCE_DATE_EPOCH=", "TZ=UTC0"}, "piped\n");
  EXPECT_EQ(printed.status, 0);
  const std::string piped = dir_.write("piped.txt", "piped\n");
  EXPECT_BYTES_EQ(folioset({"-c1", "-t", "Title", piped}), printed.out);
}

TEST_F(Filter, PpdDefaultsUnderTheJobsOptions) {
  const ProgramResult printed = filter("Title", "1", "time-at-creation=1700000000 FolioFont=Large",
                                       text_, {"SOURCE_DATE_EPOCH=", "TZ=UTC0", "PPD=" + ppd_});
  EXPECT_EQ(printed.status, 0);
  EXPECT_BYTES_EQ(folioset({"-b3", "-fl", "-ks", "-c1", "-t", "Title", text_}), printed.out);
}

// The date is SOURCE_DATE_EPOCH when set, in UTC, else the job's creation in the local time of
// the filter's TZ: a reprint of the same job gives the same bytes. folioset shows the same date
// as SOURCE_DATE_EPOCH moved by the zone's offset.
TEST_F(Filter, DateOfTheJobsCreationOrSourceDateEpoch) {
  const struct Case {
    const char* name;
    std::vector<std::string> env;
    std::string folioset_date;
  } cases[] = {
      {"creation in UTC", {"SOURCE_DATE_EPOCH=", "TZ=UTC0"}, "1000000000"},
      {"creation in Japan", {"SOURCE_DATE_EPOCH=", "TZ=JST-9"}, "1000032400"},
      // Sun Sep  9 01:46:40 2001 UTC is Sat Sep  8 in New York's summer time.
      {"creation in New York", {"SOURCE_DATE_EPOCH=", "TZ=EST5EDT,M3.2.0,M11.1.0"}, "999985600"},
      {"SOURCE_DATE_EPOCH in UTC", {"SOURCE_DATE_EPOCH=1700000000", "TZ=JST-9"}, "1700000000"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramResult printed = filter("T", "1", "time-at-creation=1000000000", text_, c.env);
    EXPECT_EQ(printed.status, 0);
    EXPECT_BYTES_EQ(folioset({"-c1", "-t", "T", text_}, c.folioset_date), printed.out);
  }
}

// Job names that cupsd itself refuses still reach a filter run by other spoolers: a UTF-8 title
// is converted to the job's code, control bytes print in caret notation, and a long title is
// cut to fit its footer.
TEST_F(Filter, HostileTitlesPrintAsText) {
  std::string long_title;
  for (int i = 0; i < 300; ++i) long_title += "\xe9\x95\xb7";  // 長, 300 times
  std::string long_sjis;
  for (int i = 0; i < 300; ++i) long_sjis += "\x92\xb7";
  const struct Case {
    const char* name;
    std::string title;
    std::string code;
    std::string folioset_code;
    std::string folioset_title;  // the title in the job's code
    std::string footer;          // the footer's title as printed
  } cases[] = {
      {"ESC and SO",
       "A\x1b[2J\x0e"
       "B",
       "Shift-JIS", "-ks",
       "A\x1b[2J\x0e"
       "B",
       "A^[[2J^NB"},
      {"ESC in a JIS job", "A\x1b$B", "JIS", "-kj", "A^[$B", "A^[$B"},
      {"300 characters", long_title, "EUC", "-ke", std::string(), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramResult printed =
        filter(c.title, "1", "time-at-creation=1700000000 FolioCode=" + c.code, text_);
    EXPECT_EQ(printed.status, 0);
    // The footer's title: from "Page 1 of " to the escape that follows it.
    const std::size_t start = printed.out.find("Page 1 of ");
    ASSERT_NE(start, std::string::npos);
    const std::string footer =
        printed.out.substr(start + 10, printed.out.find('\x1b', start) - start - 10);
    for (const char byte : footer) {
      EXPECT_FALSE(static_cast<unsigned char>(byte) < 0x20 || byte == 0x7F) << footer;
    }
    if (!c.footer.empty()) {
      EXPECT_EQ(footer, c.footer);
    }
    if (!c.folioset_title.empty()) {
      EXPECT_BYTES_EQ(folioset({c.folioset_code, "-c1", "-t", c.folioset_title, text_}),
                      printed.out);
    }
  }
  // The 300 kanji fill the footer's 66 columns with 33 of them and "...".
  const ProgramResult printed =
      filter(long_title, "1", "time-at-creation=1700000000 FolioCode=Shift-JIS", text_);
  EXPECT_BYTES_EQ(folioset({"-ks", "-c1", "-t", long_sjis, text_}), printed.out);
  std::string kept;
  for (int i = 0; i < 33; ++i) kept += "\x92\xb7";
  EXPECT_NE(printed.out.find("Page 1 of " + kept + "...\x1b"), std::string::npos);
}

// One "PAGE: N C" line for each sheet the job sends, N from 1 and C the copies the printer
// makes; the printer stream holds as many sheets (form feeds), and is folioset's.
TEST_F(Filter, PageLineForEachSheetSent) {
  std::string lines;
  for (int i = 1; i <= 300; ++i) lines += "line " + std::to_string(i) + "\n";
  const std::string long_text = dir_.write("long.txt", lines);
  const struct Case {
    const char* name;
    std::string copies;
    std::string options;
    std::vector<std::string> folioset_args;  // before -c, -t and the file
    int sheets;
  } cases[] = {
      {"three sheets", "1", "", {}, 3},
      {"a range of two sheets, two copies", "2", "page-ranges=2-3", {"-s2", "-e3"}, 2},
      {"a range past the job's end", "1", "page-ranges=4-9", {"-s4", "-e9"}, 0},
      {"portrait, 255 copies", "255", "orientation-requested=3", {"-a0"}, 4},
      {"three pages a sheet", "1", "FolioPagesPerSheet=3", {"-a3"}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramResult printed =
        filter("T", c.copies, "time-at-creation=1700000000 " + c.options, long_text);
    EXPECT_EQ(printed.status, 0);
    std::string expected = "DEBUG: Printing " + long_text + "\n";
    for (int sheet = 1; sheet <= c.sheets; ++sheet) {
      expected += "PAGE: " + std::to_string(sheet) + " " + c.copies + "\n";
    }
    EXPECT_EQ(printed.err, expected);
    std::vector<std::string> args = c.folioset_args;
    args.insert(args.end(), {"-c" + c.copies, "-t", "T", long_text});
    const std::string stream = folioset(args);
    EXPECT_BYTES_EQ(stream, printed.out);
    EXPECT_EQ(std::count(stream.begin(), stream.end(), '\f'), c.sheets);
  }
}

// The PPD's options, "*OpenUI *Name/Text: Type" to "*CloseUI": each name with its choices and
// its "*DefaultName" choice.
struct PpdOption {
  std::string name;
  std::vector<std::string> choices;
  std::string default_choice;
};

std::vector<PpdOption> ppd_options(const std::string& ppd) {
  std::vector<PpdOption> options;
  std::istringstream lines(ppd);
  PpdOption* open = nullptr;
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind("*OpenUI *", 0) == 0) {
      options.push_back({line.substr(9, line.find_first_of("/:") - 9), {}, ""});
      open = &options.back();
    } else if (open && line.rfind("*CloseUI:", 0) == 0) {
      open = nullptr;
    } else if (open && line.rfind("*Default" + open->name + ":", 0) == 0) {
      open->default_choice = line.substr(line.find(':') + 2);
    } else if (open && line.rfind("*" + open->name + " ", 0) == 0) {
      const std::size_t start = open->name.size() + 2;
      open->choices.push_back(line.substr(start, line.find_first_of("/:", start) - start));
    }
  }
  return options;
}

// Each choice of each option of the PPD through the filter, under the PPD's defaults: status 0,
// and folioset's stream for the arguments the choice stands for. A choice the PPD gains, loses or
// renames, or one that the filter or folioset does not take, fails here.
TEST_F(Filter, EveryPpdChoicePrintsWhatFoliosetPrints) {
  std::map<std::string, std::vector<std::string>> arguments = {
      {"PageSize=A4", {}},
      {"PageSize=B4", {"-b2"}},
      {"FolioPagesPerSheet=1", {"-a1"}},
      {"FolioPagesPerSheet=2", {}},
      {"FolioPagesPerSheet=3", {"-a3"}},
      {"FolioFont=Large", {"-fl"}},
      {"FolioFont=Medium", {"-fm"}},
      {"FolioFont=Small", {"-fs"}},
      {"FolioLineNumbers=True", {"-n"}},
      {"FolioLineNumbers=False", {}},
      {"FolioStripEscapes=True", {"-x"}},
      {"FolioStripEscapes=False", {}},
      {"FolioCode=Auto", {"-ka"}},
      {"FolioCode=UTF-8", {"-ku"}},
      {"FolioCode=Shift-JIS", {"-ks"}},
      {"FolioCode=EUC", {"-ke"}},
      {"FolioCode=JIS", {"-kj"}},
      {"FolioDump=Off", {}},
      {"FolioDump=TwoPages", {"-d2"}},
      {"FolioDump=ThreePages", {"-d3"}},
      {"FolioLIPS=II", {}},
      {"FolioLIPS=III", {"-3"}},
  };
  for (int width = 1; width <= 32; ++width) {
    arguments["FolioTabWidth=" + std::to_string(width)] = {"-i" + std::to_string(width)};
  }
  // PageRegion, which a PPD must have beside PageSize, is not the filter's: CUPS asks for the
  // paper by PageSize.
  std::vector<PpdOption> options = ppd_options(support::read_file(PPD_FILE));
  std::erase_if(options, [](const PpdOption& o) { return o.name == "PageRegion"; });
  const std::string text =
      dir_.write("choices.txt", "first line\n\tsecond \x1b[1mbold\x1b[0m\n\x82\xa0\x82\xa2\n");
  std::set<std::string> tried;
  for (const PpdOption& option : options) {
    for (const std::string& choice : option.choices) {
      const std::string setting = option.name + "=" + choice;
      SCOPED_TRACE(setting);
      tried.insert(setting);
      ASSERT_TRUE(arguments.count(setting)) << "no arguments for the PPD's " << setting;
      // The defaults' arguments, with this option's choice in place of its default.
      std::vector<std::string> args;
      for (const PpdOption& other : options) {
        const std::vector<std::string>& more =
            arguments[other.name + "=" +
                      (other.name == option.name ? choice : other.default_choice)];
        args.insert(args.end(), more.begin(), more.end());
      }
      args.insert(args.end(), {"-c1", "-t", "T", text});
      const ProgramResult printed =
          filter("T", "1", "time-at-creation=1700000000 " + setting, text,
                 {"SOURCE_DATE_EPOCH=", "TZ=UTC0", std::string("PPD=") + PPD_FILE});
      EXPECT_EQ(printed.status, 0) << printed.err;
      EXPECT_EQ(printed.err.find("ERROR"), std::string::npos) << printed.err;
      EXPECT_BYTES_EQ(folioset(args), printed.out);
    }
  }
  std::set<std::string> listed;
  for (const auto& [setting, args] : arguments) listed.insert(setting);
  EXPECT_EQ(tried, listed) << "choices listed here that the PPD does not have";
}

// A PPD that cannot be read gives one WARNING line, and the job prints with the built-in
// defaults; one of 4 MiB is read to its end.
TEST_F(Filter, PpdThatCannotBeReadOrIsLarge) {
  const std::string at_limit =
      dir_.write("limit.ppd", std::string((4 << 20) - 25, '\n') + "*DefaultFolioFont: Small\n");
  const struct Case {
    const char* name;
    std::string ppd;
    std::string warning;
    std::vector<std::string> folioset_args;  // before -c, -t and the file
  } cases[] = {
      {"missing",
       dir_.path() + "/gone.ppd",
       "WARNING: Can't read the PPD, printing with the built-in defaults: " + dir_.path() +
           "/gone.ppd\n",
       {}},
      {"a folder",
       dir_.path(),
       "WARNING: Can't read the PPD, printing with the built-in defaults: " + dir_.path() + "\n",
       {}},
      {"4 MiB", at_limit, "", {"-fs"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ProgramResult printed = filter("T", "1", "time-at-creation=1700000000", text_,
                                         {"SOURCE_DATE_EPOCH=", "TZ=UTC0", "PPD=" + c.ppd});
    EXPECT_EQ(printed.status, 0);
    EXPECT_EQ(printed.err, c.warning + "DEBUG: Printing " + text_ + "\nPAGE: 1 1\n");
    std::vector<std::string> args = c.folioset_args;
    args.insert(args.end(), {"-c1", "-t", "T", text_});
    EXPECT_BYTES_EQ(folioset(args), printed.out);
  }
}

std::string repeat(const std::string& text, int times) {
  std::string repeated;
  for (int i = 0; i < times; ++i) repeated += text;
  return repeated;
}

// A job that cannot be printed ends with status 1, one ERROR line and no printer stream.
TEST_F(Filter, ErrorsAreCupsLinesAndStatusOne) {
  const std::string huge_word(120 * 1024, 'x');
  const std::string huge_number(120 * 1024, '9');
  const std::string long_name = dir_.path() + "/" + std::string(200, 'a') + "/" +
                                std::string(200, 'b') + "/" + std::string(200, 'c');
  const std::string ppd_past_limit = dir_.write("past.ppd", std::string((4 << 20) + 1, '\n'));
  const struct Case {
    const char* name;
    std::vector<std::string> args;
    std::string err;
    std::vector<std::string> env = {};
  } cases[] = {
      {"unknown keyword",
       {"1", "u", "T", "1", "FolioFont=Huge", text_},
       "ERROR: Unsupported option FolioFont=Huge: not one of Large, Medium, Small\n"},
      {"two ranges",
       {"1", "u", "T", "1", "page-ranges=1-2,4", text_},
       "ERROR: Unsupported option page-ranges=1-2,4: not one range of sheets such as 2-5\n"},
      {"portrait B4",
       {"1", "u", "T", "1", "PageSize=B4 orientation-requested=3", text_},
       "ERROR: Unsupported option orientation-requested=3: portrait is printed on A4 only\n"},
      {"portrait B4 by the word",
       {"1", "u", "T", "1", "PageSize=B4 portrait", text_},
       "ERROR: Unsupported option portrait=true: portrait is printed on A4 only\n"},
      {"tab width out of range",
       {"1", "u", "T", "1", "FolioTabWidth=0", text_},
       "ERROR: Value out of range: FolioTabWidth=0\n"},
      // A range that starts past the last sheet a job can have, 30000, whatever the number.
      {"first sheet out of range",
       {"1", "u", "T", "1", "page-ranges=30001", text_},
       "ERROR: Value out of range: page-ranges=30001\n"},
      {"first sheet out of any range",
       {"1", "u", "T", "1", "page-ranges=2147483648-", text_},
       "ERROR: Value out of range: page-ranges=2147483648-\n"},
      {"copies out of range",
       {"1", "u", "T", "256", "", text_},
       "ERROR: Value out of range: copies=256\n"},
      {"copies not a number",
       {"1", "u", "T", "x", "", text_},
       "ERROR: Unsupported option copies=x: not a number\n"},
      {"missing file",
       {"1", "u", "T", "1", "", dir_.path() + "/gone"},
       "ERROR: Can't open " + dir_.path() + "/gone: No such file or directory\n"},
      {"too few arguments",
       {"1", "u", "T", "1"},
       "ERROR: Usage: folioset-cups job-id user title copies options [file]\n"},
      // The edges a filter run by cupsd meets: an empty file argument is no file, and huge
      // values and names are named by their first bytes.
      {"empty file argument", {"1", "u", "T", "1", "", ""}, "ERROR: The file argument is empty\n"},
      {"120 KB keyword",
       {"1", "u", "T", "1", "FolioFont=" + huge_word, text_},
       "ERROR: Unsupported option FolioFont=" + huge_word.substr(0, 64) +
           "...: not one of Large, Medium, Small\n"},
      {"120 KB number",
       {"1", "u", "T", "1", "FolioTabWidth=" + huge_number, text_},
       "ERROR: Value out of range: FolioTabWidth=" + huge_number.substr(0, 64) + "...\n"},
      {"120 KB copies",
       {"1", "u", "T", huge_word, "", text_},
       "ERROR: Unsupported option copies=" + huge_word.substr(0, 64) + "...: not a number\n"},
      // Cut at the start of a character: 長 is 3 bytes, and 21 of them fill 63 of the 64.
      {"UTF-8 keyword",
       {"1", "u", "T", "1", "FolioCode=" + repeat("\xe9\x95\xb7", 30), text_},
       "ERROR: Unsupported option FolioCode=" + repeat("\xe9\x95\xb7", 21) +
           "...: not one of Auto, UTF-8, Shift-JIS, EUC, JIS\n"},
      {"long file name",
       {"1", "u", "T", "1", "", long_name},
       "ERROR: Can't open " + long_name.substr(0, 512) + "...\n"},
      // A PPD is read up to 4 MiB, so that a device or a huge file cannot fill the memory.
      {"PPD=/dev/zero",
       {"1", "u", "T", "1", "", text_},
       "ERROR: The PPD is larger than 4 MiB: /dev/zero\n",
       {"PPD=/dev/zero"}},
      {"PPD past 4 MiB",
       {"1", "u", "T", "1", "", text_},
       "ERROR: The PPD is larger than 4 MiB: " + ppd_past_limit + "\n",
       {"PPD=" + ppd_past_limit}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRun run;
    run.binary = FOLIOSET_CUPS_BIN;
    run.args = c.args;
    run.env.insert(run.env.end(), c.env.begin(), c.env.end());
    const ProgramResult result = support::run_program(run);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err, c.err);
    EXPECT_EQ(result.out, "");
  }
}

// cupstestppd with the filter where CUPS looks for it, below a root of the test's own.
TEST(Ppd, PassesCupstestppd) {
  if (!*CUPSTESTPPD_BIN) GTEST_SKIP() << "cupstestppd is not installed";
  support::TempDir root;
  const std::string filters = root.path() + "/usr/lib/cups/filter";
  std::filesystem::create_directories(filters);
  std::filesystem::copy_file(FOLIOSET_CUPS_BIN, filters + "/folioset-cups");
  ProgramRun run;
  run.binary = CUPSTESTPPD_BIN;
  run.args = {"-W", "all", "-R", root.path(), PPD_FILE};
  const ProgramResult result = support::run_program(run);
  EXPECT_EQ(result.status, 0) << result.out << result.err;
  EXPECT_EQ(result.out, std::string(PPD_FILE) + ": PASS\n");
}

}  // namespace
