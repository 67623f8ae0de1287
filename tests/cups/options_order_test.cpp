// The order of a job's options, read from the string cupsd writes: written_names must find the
// names libcups' cupsParseOptions finds, which keeps them sorted, so that the filter can put
// them back in the order they were written.
#include <cups/cups.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "cups/filter_options.h"

namespace {

std::string folded(std::string_view name) {
  std::string lower(name);
  for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  return lower;
}

// The names libcups parses from `options`, in lower case.
std::set<std::string> libcups_names(const std::string& options) {
  cups_option_t* parsed = nullptr;
  const int count = cupsParseOptions(options.c_str(), 0, &parsed);
  std::set<std::string> names;
  for (int i = 0; i < count; ++i) names.insert(folded(parsed[i].name));
  cupsFreeOptions(count, parsed);
  return names;
}

std::set<std::string> written(const std::string& options) {
  std::set<std::string> names;
  for (const std::string_view name : cups::written_names(options)) names.insert(folded(name));
  return names;
}

TEST(WrittenNames, InTheOrderWritten) {
  const struct Case {
    std::string options;
    std::vector<std::string> names;
  } cases[] = {
      // As cupsd writes them: booleans bare or with "no", escaped spaces and quotes.
      {"finishings=3 landscape number-up=1 orientation-requested=3 noportrait",
       {"finishings", "landscape", "number-up", "orientation-requested", "portrait"}},
      {"job-name=a\\ landscape\\ b portrait", {"job-name", "portrait"}},
      {"job-name='x landscape' FolioFont=\"Large \\\" portrait\" landscape",
       {"job-name", "FolioFont", "landscape"}},
      // A collection, quoted strings in a list, and a string in braces.
      {"media-col={media-size={x-dimension=1 y-dimension=2} landscape} portrait",
       {"media-col", "portrait"}},
      {"a='1 landscape',\"2 x\" portrait", {"a", "portrait"}},
      {"{portrait landscape}", {"portrait", "landscape"}},
      // A quote inside a plain value is a byte of it; a space before '=' does not end a name.
      {"a=b'c landscape' portrait", {"a", "landscape'", "portrait"}},
      {"landscape = portrait", {"landscape", "portrait"}},
      // Repeated names, any spaces; an empty name ends the options.
      {"\t landscape\n portrait\vlandscape ", {"landscape", "portrait", "landscape"}},
      {"a=1 =x landscape", {"a"}},
      {"no portrait", {"portrait"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    const std::vector<std::string_view> names = cups::written_names(c.options);
    EXPECT_EQ(std::vector<std::string>(names.begin(), names.end()), c.names);
    EXPECT_EQ(written(c.options), libcups_names(c.options));
  }
}

// Strings of the bytes that steer the parser, with a fixed seed: the same names as libcups.
TEST(WrittenNames, TheNamesLibcupsFinds) {
  const std::string alphabet = "aNoO= \t,'\"\\{}";
  std::mt19937 random(21);
  for (int run = 0; run < 50000; ++run) {
    std::string options(random() % 16, ' ');
    for (char& c : options) c = alphabet[random() % alphabet.size()];
    ASSERT_EQ(written(options), libcups_names(options)) << "options: " << options;
  }
}

// The options libcups parsed, in the order of their last writing, with their values.
TEST(InWrittenOrder, LastWritingCounts) {
  const std::string options =
      "portrait FolioFont='Large' orientation-requested=4 landscape=false "
      "nolandscape Portrait=yes";
  cups_option_t* parsed = nullptr;
  const int count = cupsParseOptions(options.c_str(), 0, &parsed);
  std::vector<cups::Option> list;
  for (int i = 0; i < count; ++i) list.push_back({parsed[i].name, parsed[i].value});
  std::vector<std::string> pairs;
  for (const cups::Option& o : cups::in_written_order(list, options)) {
    pairs.push_back(std::string(o.name) + "=" + std::string(o.value));
  }
  EXPECT_EQ(pairs, (std::vector<std::string>{"FolioFont=Large", "orientation-requested=4",
                                             "landscape=false", "portrait=yes"}));
  cupsFreeOptions(count, parsed);
}

}  // namespace
