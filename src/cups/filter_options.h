// The CUPS filter's job turned into folioset's own command line: the PPD's defaults and the
// job's options mapped to the same options a user types, so that every rule stays in the job
// layer.
#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace cups {

// One option of a job or one default of the PPD, by name.
struct Option {
  std::string_view name;
  std::string_view value;
};

// What the filter's command line and its PPD give.
struct FilterJob {
  std::span<const Option> defaults;      // the PPD's defaults
  std::span<const Option> options;       // the job's options, as written; they take precedence
  std::string_view copies;               // the copies argument
  std::string_view title;                // the job's name, UTF-8
  std::optional<std::string_view> file;  // the file to print; standard input when absent
};

struct Mapping {
  std::vector<std::string> args;  // folioset's arguments, without the program name
  // For each argument, the CUPS option it came from ("FolioTabWidth=40"), or empty.
  std::vector<std::string> origins;
  std::string error;   // why the job cannot be printed; empty when the arguments are made
  int32_t copies = 1;  // the copies the printer makes of each sheet
};

// The arguments for a job, or the error of its first option whose value is unknown. Ranges of
// numbers are left to the job layer, which reports them through the messages.
Mapping map_job(const FilterJob& job);

// `text` cut to at most `limit` bytes and "..." when longer, at the start of a UTF-8 character:
// a value of any length is named by its first bytes in a message.
std::string shortened(std::string_view text, std::size_t limit);

// The moment of CUPS's time-at-creation, a count of seconds since 1970, when it is one that
// gives a 4-digit year.
std::optional<std::time_t> creation_time(std::string_view seconds);

// The names of an option string in the order they are written, read as libcups'
// cupsParseOptions reads them: name=value with quotes, escapes and braces, and a bare name
// (a bare "noNAME" names NAME).
std::vector<std::string_view> written_names(std::string_view options);

// `parsed`, the options libcups parsed from `options` (kept sorted by name, which loses the
// order), put back in the order their names were last written there.
std::vector<Option> in_written_order(std::vector<Option> parsed, std::string_view options);

// The defaults of a PPD, from its "*DefaultName: Value" lines. The views refer into `ppd`.
std::vector<Option> ppd_defaults(std::string_view ppd);

}  // namespace cups
