#include "job/options.h"

#include <cstdint>

namespace job {
namespace {

// Reads a decimal integer from s the way a formatted scan of one integer does: white space,
// an optional sign, digits. Out-of-range values saturate. Leaves `value` alone when no digit
// follows.
void scan_int(std::string_view s, int32_t& value) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size() || s[i] < '0' || s[i] > '9') return;
  int64_t magnitude = 0;
  constexpr int64_t kLimit = int64_t{INT32_MAX} + 1;
  for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
    magnitude = magnitude * 10 + (s[i] - '0');
    if (magnitude > kLimit) magnitude = kLimit;
  }
  if (negative) {
    value = static_cast<int32_t>(-magnitude);
  } else {
    value = magnitude > INT32_MAX ? INT32_MAX : static_cast<int32_t>(magnitude);
  }
}

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A number after the letter replaces the field; either way the field must then lie in range.
bool number_in(std::string_view rest, int32_t& field, int32_t min, int32_t max) {
  scan_int(rest, field);
  return field >= min && field <= max;
}

// An option's effect on the settings given the text after its letter; false when invalid.
using Apply = bool (*)(JobSettings& settings, std::string_view rest);

struct Option {
  char letter;  // lower case
  Apply apply;
};

constexpr Option kOptions[] = {
    {'a',  // A4: -a0 portrait with one page a sheet, -a1 to -a3 landscape
     [](JobSettings& s, std::string_view rest) {
       s.paper = page::Paper::A4;
       if (!number_in(rest, s.pages_per_sheet, 0, 3)) return false;
       s.landscape = s.pages_per_sheet != 0;
       if (s.pages_per_sheet == 0) s.pages_per_sheet = 1;
       return true;
     }},
    {'b',
     [](JobSettings& s, std::string_view rest) {
       s.paper = page::Paper::B4;
       return number_in(rest, s.pages_per_sheet, 1, 3);
     }},
    {'c', [](JobSettings& s, std::string_view rest) { return number_in(rest, s.copies, 1, 255); }},
    {'d',
     [](JobSettings& s, std::string_view rest) {
       s.dump_mode = true;
       return number_in(rest, s.pages_per_sheet, 2, 3);
     }},
    {'e',
     [](JobSettings& s, std::string_view rest) {
       return number_in(rest, s.last_sheet, INT32_MIN, 30000);
     }},
    {'f',
     [](JobSettings& s, std::string_view rest) {
       switch (lower(rest.empty() ? '\0' : rest[0])) {
         case 'l': s.font_size = lips::FontSize::LARGE; return true;
         case 'm': s.font_size = lips::FontSize::MEDIUM; return true;
         case 's': s.font_size = lips::FontSize::SMALL; return true;
         default: return false;
       }
     }},
    // A tab width below 1 has no tab stops, so it is refused like one above 32.
    {'i', [](JobSettings& s, std::string_view rest) { return number_in(rest, s.tab_width, 1, 32); }},
    {'k',  // an unknown code letter changes nothing
     [](JobSettings& s, std::string_view rest) {
       const char code = lower(rest.empty() ? '\0' : rest[0]);
       switch (code) {
         case 'e': s.kanji_code = encoding::KanjiCode::EUC; break;
         case 's': s.kanji_code = encoding::KanjiCode::SJIS; break;
         case 'j': s.kanji_code = encoding::KanjiCode::JIS; break;
         case 'u': s.kanji_code = encoding::KanjiCode::UTF8; break;
         case 'a': s.detect_code = true; return true;
         default: return true;
       }
       s.detect_code = false;
       return true;
     }},
    {'n',
     [](JobSettings& s, std::string_view) {
       s.line_numbers = true;
       return true;
     }},
    {'s',
     [](JobSettings& s, std::string_view rest) {
       return number_in(rest, s.first_sheet, 1, INT32_MAX);
     }},
    {'3',
     [](JobSettings& s, std::string_view) {
       s.lips3 = true;
       return true;
     }},
};

}  // namespace

OptionResult apply_option(JobSettings& settings, std::span<const std::string_view> args,
                          std::size_t position) {
  const std::string_view argument = args[position];
  const char letter = argument.size() > 1 ? lower(argument[1]) : '\0';
  const std::string_view rest = argument.size() > 2 ? argument.substr(2) : std::string_view{};
  if (letter == 'h' || letter == '?') return {OptionOutcome::HELP, position};
  if (letter == 't') {
    // -tTITLE, or -t and the next argument whatever it looks like; with none left, no title.
    if (argument.size() > 2) {
      settings.title = rest;
    } else {
      if (position + 1 >= args.size()) return {OptionOutcome::INVALID, position};
      settings.title = args[++position];
    }
    settings.title_given = true;
    return {OptionOutcome::APPLIED, position};
  }
  for (const Option& option : kOptions) {
    if (option.letter == letter) {
      const bool valid = option.apply(settings, rest);
      return {valid ? OptionOutcome::APPLIED : OptionOutcome::INVALID, position};
    }
  }
  return {OptionOutcome::INVALID, position};
}

}  // namespace job
