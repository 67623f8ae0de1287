#include "cups/filter_options.h"

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <map>
#include <utility>

namespace cups {
namespace {

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Option names and keywords are matched without regard to case, as libcups matches names.
bool same(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

std::string folded(std::string_view s) {
  std::string lower_case(s);
  for (char& c : lower_case) c = lower(c);
  return lower_case;
}

bool starts_with(std::string_view s, std::string_view prefix) {
  return s.size() >= prefix.size() && same(s.substr(0, prefix.size()), prefix);
}

// A boolean keyword as libcups and PPDs write them.
std::optional<bool> boolean(std::string_view s) {
  for (const std::string_view yes : {"true", "yes", "on"}) {
    if (same(s, yes)) return true;
  }
  for (const std::string_view no : {"false", "no", "off"}) {
    if (same(s, no)) return false;
  }
  return std::nullopt;
}

bool all_digits(std::string_view s) {
  if (s.empty()) return false;
  for (const char c : s) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// A decimal count; one beyond int32_t's range reads as INT32_MAX, which is beyond every sheet.
std::optional<int32_t> count(std::string_view s) {
  if (!all_digits(s)) return std::nullopt;
  int64_t value = 0;
  for (const char c : s) value = std::min<int64_t>(value * 10 + (c - '0'), INT32_MAX);
  return static_cast<int32_t>(value);
}

// A keyword of an option and the argument it becomes.
struct Choice {
  std::string_view keyword;
  std::string_view argument;
};

class Mapper {
 public:
  explicit Mapper(const FilterJob& job) : job_(job) {}

  Mapping run() {
    paper();
    choose("FolioDump", {{"Off", ""}, {"TwoPages", "-d2"}, {"ThreePages", "-d3"}});
    choose("FolioFont", {{"Large", "-fl"}, {"Medium", "-fm"}, {"Small", "-fs"}});
    flag("FolioLineNumbers", "-n");
    flag("FolioStripEscapes", "-x");
    choose("FolioLIPS", {{"II", ""}, {"III", "-3"}});
    // Auto finds each job's code from its start; UTF-8 is converted for the printer.
    choose(
        "FolioCode",
        {{"Auto", "-ka"}, {"UTF-8", "-ku"}, {"Shift-JIS", "-ks"}, {"EUC", "-ke"}, {"JIS", "-kj"}});
    number("FolioTabWidth", "-i");
    page_ranges();
    if (!all_digits(job_.copies)) fail(setting("copies", job_.copies) + ": not a number");
    mapping_.copies = count(job_.copies).value_or(1);
    add("-c" + std::string(job_.copies), setting("copies", job_.copies));
    mapping_.args.insert(mapping_.args.end(), {"-t", std::string(job_.title)});
    mapping_.origins.insert(mapping_.origins.end(), 2, "");
    if (job_.file) {
      // A name that starts with '-' would read as an option.
      const std::string_view name = *job_.file;
      add((!name.empty() && name[0] == '-' ? "./" : "") + std::string(name), "");
    }
    if (!mapping_.error.empty()) {
      mapping_.args.clear();
      mapping_.origins.clear();
    }
    return std::move(mapping_);
  }

 private:
  // The job's value of an option, else the PPD's default.
  std::optional<std::string_view> value(std::string_view name) const {
    for (const auto* list : {&job_.options, &job_.defaults}) {
      std::optional<std::string_view> found;
      for (const Option& option : *list) {
        if (same(option.name, name)) found = option.value;  // the last one counts
      }
      if (found) return found;
    }
    return std::nullopt;
  }

  // The last of the job's words for the orientation (else the PPD's): orientation-requested, or
  // landscape or portrait when true; a false one names neither.
  std::optional<Option> orientation_word() const {
    for (const auto* list : {&job_.options, &job_.defaults}) {
      std::optional<Option> found;
      for (const Option& option : *list) {
        if (same(option.name, "orientation-requested") ||
            ((same(option.name, "landscape") || same(option.name, "portrait")) &&
             boolean(option.value) != false)) {
          found = option;
        }
      }
      if (found) return found;
    }
    return std::nullopt;
  }

  void add(std::string argument, std::string origin) {
    if (argument.empty()) return;
    mapping_.args.push_back(std::move(argument));
    mapping_.origins.push_back(std::move(origin));
  }

  // Keeps the first error.
  void fail(std::string message) {
    if (mapping_.error.empty()) mapping_.error = std::move(message);
  }

  // "name=value" for a message, a long value by its first bytes.
  static std::string setting(std::string_view name, std::string_view value) {
    constexpr std::size_t kShownValue = 64;
    return std::string(name) + "=" + shortened(value, kShownValue);
  }

  void choose(std::string_view name, std::initializer_list<Choice> choices) {
    const std::optional<std::string_view> given = value(name);
    if (!given) return;
    std::string known;
    for (const Choice& choice : choices) {
      if (same(choice.keyword, *given)) {
        add(std::string(choice.argument), setting(name, *given));
        return;
      }
      known += known.empty() ? "" : ", ";
      known += choice.keyword;
    }
    fail(setting(name, *given) + ": not one of " + known);
  }

  // A PPD Boolean, in any of libcups' words for true and false.
  void flag(std::string_view name, std::string_view argument) {
    choose(name, {{"True", argument},
                  {"False", ""},
                  {"Yes", argument},
                  {"No", ""},
                  {"On", argument},
                  {"Off", ""}});
  }

  void number(std::string_view name, std::string_view letter) {
    const std::optional<std::string_view> given = value(name);
    if (!given) return;
    if (!all_digits(*given)) return fail(setting(name, *given) + ": not a number");
    add(std::string(letter) + std::string(*given), setting(name, *given));
  }

  // A4 or B4, and on A4 portrait with one page a sheet or landscape with 1 to 3 pages.
  void paper() {
    const std::string_view size = value("PageSize").value_or("A4");
    const bool b4 = same(size, "B4");
    if (!b4 && !same(size, "A4")) return fail(setting("PageSize", size) + ": not one of A4, B4");
    const std::optional<Option> orientation = orientation_word();
    if (orientation) {
      const std::string origin = setting(orientation->name, orientation->value);
      bool portrait = same(orientation->name, "portrait");
      if (same(orientation->name, "orientation-requested")) {
        if (orientation->value != "3" && orientation->value != "4") {
          return fail(origin + ": not 3 (portrait) or 4 (landscape)");
        }
        portrait = orientation->value == "3";
      } else if (!boolean(orientation->value)) {
        return fail(origin + ": not true or false");
      }
      if (portrait) {
        if (b4) return fail(origin + ": portrait is printed on A4 only");
        return add("-a0", origin);
      }
    }
    const std::string_view pages = value("FolioPagesPerSheet").value_or("2");
    if (pages != "1" && pages != "2" && pages != "3") {
      return fail(setting("FolioPagesPerSheet", pages) + ": not one of 1, 2, 3");
    }
    add((b4 ? "-b" : "-a") + std::string(pages), setting("FolioPagesPerSheet", pages));
  }

  // One range of sheets, "a-b", "a-" or "a". A range that starts within the job layer's last
  // sheet ends there at the latest, as CUPS writes an open range with the largest integer; one
  // that starts beyond it keeps its end, which the job layer refuses as out of range.
  void page_ranges() {
    const std::optional<std::string_view> given = value("page-ranges");
    if (!given) return;
    const std::string origin = setting("page-ranges", *given);
    const std::size_t dash = given->find('-');
    const std::optional<int32_t> first = count(given->substr(0, dash));
    std::optional<int32_t> last = first;
    if (dash != std::string_view::npos) {
      const std::string_view end = given->substr(dash + 1);
      last = end.empty() ? std::optional<int32_t>(INT32_MAX) : count(end);
    }
    if (!first || !last || *first < 1 || *last < *first) {
      return fail(origin + ": not one range of sheets such as 2-5");
    }
    add("-s" + std::to_string(*first), origin);
    add("-e" + std::to_string(*first <= kLastSheet ? std::min(*last, kLastSheet) : *last), origin);
  }

  static constexpr int32_t kLastSheet = 30000;  // the job layer's last sheet

  const FilterJob& job_;
  Mapping mapping_;
};

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

bool is_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

}  // namespace

Mapping map_job(const FilterJob& job) {
  return Mapper(job).run();
}

std::string shortened(std::string_view text, std::size_t limit) {
  if (text.size() <= limit) return std::string(text);
  // Back over at most three continuation bytes, the most a character has.
  std::size_t cut = limit;
  while (cut > 0 && limit - cut < 3 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) {
    --cut;
  }
  return std::string(text.substr(0, cut)) + "...";
}

std::optional<std::time_t> creation_time(std::string_view seconds) {
  constexpr int64_t kLast = 253402300799;  // 9999-12-31T23:59:59Z
  if (!all_digits(seconds)) return std::nullopt;
  int64_t value = 0;
  for (const char c : seconds) {
    value = value * 10 + (c - '0');
    if (value > kLast) return std::nullopt;
  }
  return static_cast<std::time_t>(value);
}

std::vector<std::string_view> written_names(std::string_view s) {
  std::vector<std::string_view> names;
  // A string in braces holds a collection's members.
  if (s.size() >= 2 && s.front() == '{' && s.back() == '}') s = s.substr(1, s.size() - 2);
  std::size_t i = 0;
  const auto skip_spaces = [&] {
    while (i < s.size() && is_space(s[i])) ++i;
  };
  // One escaped byte, or one byte.
  const auto step = [&] { i += s[i] == '\\' && i + 1 < s.size() ? 2 : 1; };
  skip_spaces();
  while (i < s.size()) {
    const std::size_t start = i;
    while (i < s.size() && !is_space(s[i]) && s[i] != '=') ++i;
    if (i == start) break;  // an empty name ends the options
    std::string_view name = s.substr(start, i - start);
    skip_spaces();
    if (i == s.size() || s[i] != '=') {
      if (starts_with(name, "no")) name.remove_prefix(2);  // noNAME is NAME=false
      if (!name.empty()) names.push_back(name);
      continue;
    }
    ++i;
    // The value: up to a space, but whole quoted strings and collections after a comma or at
    // its start.
    while (i < s.size() && !is_space(s[i])) {
      if (s[i] == ',') {
        ++i;
      } else if (s[i] == '\'' || s[i] == '"') {
        const char quote = s[i++];
        while (i < s.size() && s[i] != quote) step();
        if (i < s.size()) ++i;
      } else if (s[i] == '{') {
        for (int depth = 0; i < s.size(); step()) {
          if (s[i] == '{') {
            ++depth;
          } else if (s[i] == '}' && --depth == 0) {
            ++i;
            break;
          }
        }
      } else {
        while (i < s.size() && !is_space(s[i])) step();
      }
    }
    skip_spaces();
    names.push_back(name);
  }
  return names;
}

std::vector<Option> in_written_order(std::vector<Option> parsed, std::string_view options) {
  std::map<std::string, std::size_t> last_written;  // a name in lower case, to its place
  const std::vector<std::string_view> names = written_names(options);
  for (std::size_t i = 0; i < names.size(); ++i) last_written[folded(names[i])] = i + 1;
  // Each option with its place; one whose name was not found (0) comes first.
  std::vector<std::pair<std::size_t, Option>> placed;
  for (const Option& option : parsed) {
    const auto found = last_written.find(folded(option.name));
    placed.emplace_back(found == last_written.end() ? 0 : found->second, option);
  }
  std::stable_sort(placed.begin(), placed.end(),
                   [](const auto& a, const auto& b) { return a.first < b.first; });
  for (std::size_t i = 0; i < placed.size(); ++i) parsed[i] = placed[i].second;
  return parsed;
}

std::vector<Option> ppd_defaults(std::string_view ppd) {
  constexpr std::string_view kDefault = "*Default";
  std::vector<Option> defaults;
  while (!ppd.empty()) {
    const std::size_t end = ppd.find('\n');
    const std::string_view line = ppd.substr(0, end);
    ppd = end == std::string_view::npos ? std::string_view{} : ppd.substr(end + 1);
    if (line.substr(0, kDefault.size()) != kDefault) continue;
    const std::size_t colon = line.find(':');
    if (colon == std::string_view::npos) continue;
    const std::string_view name = line.substr(kDefault.size(), colon - kDefault.size());
    std::string_view value = trim(line.substr(colon + 1));
    value = value.substr(0, value.find_first_of(" \t/"));  // a keyword, before any translation
    if (!name.empty() && !value.empty()) defaults.push_back({name, value});
  }
  return defaults;
}

}  // namespace cups
