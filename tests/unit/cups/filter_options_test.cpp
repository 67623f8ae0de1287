// CUPS options to folioset's arguments: each option's keywords, the PPD's defaults under the
// job's options, portrait, page ranges, copies, and the error for an unknown value.
#include "cups/filter_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cups/filter_messages.h"

namespace {

using cups::Option;

std::vector<std::string> mapped(std::vector<Option> options, std::vector<Option> defaults = {},
                                std::string_view copies = "1") {
  const cups::Mapping m =
      cups::map_job({defaults, options, copies, "T", std::optional<std::string_view>("/f")});
  EXPECT_EQ(m.error, "");
  EXPECT_EQ(m.args.size(), m.origins.size());
  return m.args;
}

std::string error_of(std::vector<Option> options, std::string_view copies = "1") {
  const cups::Mapping m = cups::map_job({{}, options, copies, "T", std::nullopt});
  EXPECT_TRUE(m.args.empty());
  return m.error;
}

// The arguments before the copies, title and file, which every job ends with.
std::vector<std::string> head(std::vector<std::string> args) {
  EXPECT_GE(args.size(), 4u);
  args.resize(args.size() - 4);
  return args;
}

TEST(MapJob, EachOptionAndKeyword) {
  const struct Case {
    std::vector<Option> options;
    std::vector<std::string> args;
  } cases[] = {
      {{}, {"-a2"}},
      {{{"PageSize", "A4"}, {"FolioPagesPerSheet", "1"}}, {"-a1"}},
      {{{"PageSize", "B4"}, {"FolioPagesPerSheet", "3"}}, {"-b3"}},
      {{{"PageSize", "B4"}}, {"-b2"}},
      {{{"orientation-requested", "4"}, {"FolioPagesPerSheet", "3"}}, {"-a3"}},
      // Portrait is A4 with one page a sheet, whatever the pages a sheet say.
      {{{"orientation-requested", "3"}}, {"-a0"}},
      {{{"orientation-requested", "3"}, {"FolioPagesPerSheet", "3"}}, {"-a0"}},
      // The words cupsd passes as they are; the last word of the three counts, and a false one
      // names neither orientation.
      {{{"portrait", "true"}}, {"-a0"}},
      {{{"Portrait", "Yes"}, {"FolioPagesPerSheet", "3"}}, {"-a0"}},
      {{{"landscape", "true"}, {"FolioPagesPerSheet", "3"}}, {"-a3"}},
      {{{"portrait", "true"}, {"orientation-requested", "4"}}, {"-a2"}},
      {{{"orientation-requested", "4"}, {"portrait", "on"}}, {"-a0"}},
      {{{"landscape", "true"}, {"orientation-requested", "3"}}, {"-a0"}},
      {{{"orientation-requested", "3"}, {"landscape", "true"}}, {"-a2"}},
      {{{"portrait", "true"}, {"landscape", "false"}}, {"-a0"}},
      {{{"portrait", "false"}}, {"-a2"}},
      {{{"landscape", "false"}}, {"-a2"}},
      {{{"FolioDump", "Off"}}, {"-a2"}},
      {{{"FolioDump", "TwoPages"}}, {"-a2", "-d2"}},
      {{{"FolioDump", "ThreePages"}}, {"-a2", "-d3"}},
      {{{"FolioFont", "Large"}}, {"-a2", "-fl"}},
      {{{"FolioFont", "Medium"}}, {"-a2", "-fm"}},
      {{{"FolioFont", "Small"}}, {"-a2", "-fs"}},
      {{{"FolioLineNumbers", "True"}}, {"-a2", "-n"}},
      {{{"FolioLineNumbers", "False"}}, {"-a2"}},
      {{{"FolioStripEscapes", "True"}}, {"-a2", "-x"}},
      {{{"FolioStripEscapes", "False"}}, {"-a2"}},
      {{{"FolioStripEscapes", "on"}, {"FolioLineNumbers", "yes"}}, {"-a2", "-n", "-x"}},
      {{{"FolioLIPS", "III"}}, {"-a2", "-3"}},
      {{{"FolioLIPS", "II"}}, {"-a2"}},
      {{{"FolioCode", "Auto"}}, {"-a2", "-ka"}},
      {{{"FolioCode", "UTF-8"}}, {"-a2", "-ku"}},
      {{{"FolioCode", "Shift-JIS"}}, {"-a2", "-ks"}},
      {{{"FolioCode", "EUC"}}, {"-a2", "-ke"}},
      {{{"FolioCode", "JIS"}}, {"-a2", "-kj"}},
      {{{"FolioTabWidth", "8"}}, {"-a2", "-i8"}},
      {{{"page-ranges", "2-5"}}, {"-a2", "-s2", "-e5"}},
      {{{"page-ranges", "3"}}, {"-a2", "-s3", "-e3"}},
      {{{"page-ranges", "3-"}}, {"-a2", "-s3", "-e30000"}},
      {{{"page-ranges", "4-2147483647"}}, {"-a2", "-s4", "-e30000"}},
      {{{"page-ranges", "4-99999999999999"}}, {"-a2", "-s4", "-e30000"}},
      {{{"page-ranges", "1-4294967297"}}, {"-a2", "-s1", "-e30000"}},  // 2^32 + 1
      {{{"page-ranges", "2-40000"}}, {"-a2", "-s2", "-e30000"}},
      // Names and keywords in any case; the last of one name counts; other options are not ours.
      {{{"foliofont", "small"}, {"FOLIOLINENUMBERS", "true"}}, {"-a2", "-fs", "-n"}},
      {{{"FolioFont", "Small"}, {"FolioFont", "Large"}}, {"-a2", "-fl"}},
      {{{"job-uuid", "urn:uuid:1"}, {"media", "Letter"}, {"number-up", "4"}}, {"-a2"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(head(mapped(c.options)), c.args) << (c.options.empty() ? "" : c.options[0].name);
  }
}

TEST(MapJob, CopiesTitleAndFileEndTheArguments) {
  const cups::Mapping m =
      cups::map_job({{}, {}, "12", "-n \x1b title", std::string_view("/spool/d1")});
  EXPECT_EQ(m.args, (std::vector<std::string>{"-a2", "-c12", "-t", "-n \x1b title", "/spool/d1"}));
  EXPECT_EQ(m.origins[1], "copies=12");
  // Without a file, standard input; a file named like an option is named by its path; an empty
  // title is still a title.
  EXPECT_EQ(cups::map_job({{}, {}, "1", "", std::nullopt}).args,
            (std::vector<std::string>{"-a2", "-c1", "-t", ""}));
  EXPECT_EQ(cups::map_job({{}, {}, "1", "T", std::string_view("-n")}).args.back(), "./-n");
}

TEST(MapJob, JobOptionsOverThePpdDefaults) {
  const std::vector<Option> defaults = {{"PageSize", "B4"},
                                        {"FolioFont", "Small"},
                                        {"FolioPagesPerSheet", "3"},
                                        {"FolioCode", "EUC"}};
  EXPECT_EQ(head(mapped({}, defaults)), (std::vector<std::string>{"-b3", "-fs", "-ke"}));
  EXPECT_EQ(head(mapped({{"FolioFont", "Large"}, {"PageSize", "A4"}}, defaults)),
            (std::vector<std::string>{"-a3", "-fl", "-ke"}));
}

TEST(MapJob, UnknownValuesAreErrors) {
  const struct Case {
    std::vector<Option> options;
    const char* copies;
    std::string error;
  } cases[] = {
      {{{"FolioFont", "Huge"}}, "1", "FolioFont=Huge: not one of Large, Medium, Small"},
      {{{"FolioCode", "UTF8"}}, "1", "FolioCode=UTF8: not one of Auto, UTF-8, Shift-JIS, EUC, JIS"},
      {{{"FolioDump", "On"}}, "1", "FolioDump=On: not one of Off, TwoPages, ThreePages"},
      {{{"FolioLIPS", "IV"}}, "1", "FolioLIPS=IV: not one of II, III"},
      {{{"FolioLineNumbers", "maybe"}},
       "1",
       "FolioLineNumbers=maybe: not one of True, False, Yes, No, On, Off"},
      {{{"FolioStripEscapes", "1"}},
       "1",
       "FolioStripEscapes=1: not one of True, False, Yes, No, On, Off"},
      {{{"FolioTabWidth", "8x"}}, "1", "FolioTabWidth=8x: not a number"},
      {{{"FolioTabWidth", ""}}, "1", "FolioTabWidth=: not a number"},
      {{{"FolioPagesPerSheet", "4"}}, "1", "FolioPagesPerSheet=4: not one of 1, 2, 3"},
      {{{"PageSize", "Letter"}}, "1", "PageSize=Letter: not one of A4, B4"},
      {{{"orientation-requested", "5"}},
       "1",
       "orientation-requested=5: not 3 (portrait) or 4 (landscape)"},
      {{{"PageSize", "B4"}, {"orientation-requested", "3"}},
       "1",
       "orientation-requested=3: portrait is printed on A4 only"},
      {{{"PageSize", "B4"}, {"portrait", "true"}},
       "1",
       "portrait=true: portrait is printed on A4 only"},
      {{{"landscape", "maybe"}}, "1", "landscape=maybe: not true or false"},
      {{{"landscape", "true"}, {"orientation-requested", "6"}},
       "1",
       "orientation-requested=6: not 3 (portrait) or 4 (landscape)"},
      {{{"page-ranges", "1-2,5"}}, "1", "page-ranges=1-2,5: not one range of sheets such as 2-5"},
      {{{"page-ranges", "5-2"}}, "1", "page-ranges=5-2: not one range of sheets such as 2-5"},
      {{{"page-ranges", "0-2"}}, "1", "page-ranges=0-2: not one range of sheets such as 2-5"},
      {{{"page-ranges", "-3"}}, "1", "page-ranges=-3: not one range of sheets such as 2-5"},
      {{}, "two", "copies=two: not a number"},
      {{}, "", "copies=: not a number"},
      // The first unknown value is the one reported.
      {{{"FolioFont", "Huge"}, {"FolioLIPS", "IV"}},
       "1",
       "FolioFont=Huge: not one of Large, Medium, Small"},
  };
  for (const Case& c : cases) EXPECT_EQ(error_of(c.options, c.copies), c.error);
}

// time-at-creation as a moment, when it is a count of seconds of a 4-digit year; else the
// filter takes the clock.
TEST(CreationTime, SecondsOfAFourDigitYear) {
  const struct Case {
    std::string_view text;
    std::optional<std::time_t> moment;
  } cases[] = {
      {"0", 0},
      {"1000000000", 1000000000},
      {"253402300799", 253402300799},  // 9999-12-31T23:59:59Z
      {"253402300800", std::nullopt},
      {"99999999999999999999999999", std::nullopt},
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"12 ", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(cups::creation_time(c.text), c.moment) << c.text;
}

// A long text is cut at the start of a character, and bytes that are no UTF-8 still leave the
// first bytes.
TEST(Shortened, CutAtTheStartOfACharacter) {
  const struct Case {
    std::string text;
    std::string shown;
  } cases[] = {
      {"abcd", "abcd"},
      {"abcde", "abcd..."},
      {"ab\xe9\x95\xb7", "ab..."},  // 長 would end past the 4th byte
      {"abc\xe9\x95\xb7", "abc..."},
      {"\xe9\x95\xb7\xe9\x95\xb7", "\xe9\x95\xb7..."},
      {std::string(8, '\x80'), "\x80..."},  // three continuation bytes at most are passed over
  };
  for (const Case& c : cases) EXPECT_EQ(cups::shortened(c.text, 4), c.shown) << c.text;
}

TEST(PpdDefaults, KeywordsOfTheDefaultLines) {
  const std::string ppd =
      "*PPD-Adobe: \"4.3\"\n"
      "*DefaultPageSize: A4\r\n"
      "*DefaultFolioFont:   Large  \n"
      "*DefaultFolioCode: Shift-JIS/Shift JIS\n"
      "*DefaultResolution: 240dpi\n"
      "*DefaultNothing:\n"
      "*FolioFont Small/Small: \"\"\n"
      "*DefaultFolioLIPS: II";
  const std::vector<Option> defaults = cups::ppd_defaults(ppd);
  std::vector<std::string> pairs;
  for (const Option& o : defaults)
    pairs.push_back(std::string(o.name) + "=" + std::string(o.value));
  EXPECT_EQ(pairs,
            (std::vector<std::string>{"PageSize=A4", "FolioFont=Large", "FolioCode=Shift-JIS",
                                      "Resolution=240dpi", "FolioLIPS=II"}));
}

// An argument that the job layer refuses is reported by the CUPS option it came from.
TEST(FilterMessages, ErrorsAreLinesThatNameTheCupsOption) {
  const std::vector<Option> options = {{"FolioTabWidth", "40"}};
  const cups::Mapping m = cups::map_job({{}, options, "300", "T", std::nullopt});
  std::string err;
  lips::Sink sink = lips::Sink::to_string(err);
  cups::FilterMessages messages(sink, m);
  messages.invalid_option("-i40");
  messages.invalid_option("-c300");
  messages.invalid_option("-x");
  messages.cant_open("/tmp/a\nb", "No such file or directory");
  messages.cant_read("/tmp/c", "Input/output error");
  messages.cant_write();
  EXPECT_EQ(err,
            "ERROR: Value out of range: FolioTabWidth=40\n"
            "ERROR: Value out of range: copies=300\n"
            "ERROR: Invalid option -x\n"
            "ERROR: Can't open /tmp/a?b: No such file or directory\n"
            "ERROR: Can't read /tmp/c: Input/output error\n"
            "ERROR: Can't write the printer stream\n");
}

}  // namespace
