#include "job/options.h"

#include <cstdint>
#include <initializer_list>

namespace job {
namespace {

// Reads a decimal integer from the start of s the way a formatted scan of one integer does:
// white space, an optional sign, digits. Out-of-range values saturate. Returns the characters
// read: 0, leaving `value` alone, when no digit follows the white space and sign.
std::size_t scan_int(std::string_view s, int32_t& value) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || (s[i] >= '\t' && s[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
  if (i == s.size() || s[i] < '0' || s[i] > '9') return 0;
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
  return i;
}

char lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Whether `text` is `word` in either case.
bool is_word(std::string_view text, std::string_view word) {
  if (text.size() != word.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (lower(text[i]) != word[i]) return false;
  }
  return true;
}

// Whether `text` is one of `words` in either case.
bool is_one_of(std::string_view text, std::initializer_list<std::string_view> words) {
  for (const std::string_view word : words) {
    if (is_word(text, word)) return true;
  }
  return false;
}

// A number after the letter replaces the field, and nothing may follow it; either way the field
// must then lie in range.
bool number_in(std::string_view rest, int32_t& field, int32_t min, int32_t max) {
  if (scan_int(rest, field) != rest.size()) return false;
  return field >= min && field <= max;
}

// An option's effect on the settings given the text after its letter; false when invalid.
using Apply = bool (*)(JobSettings& settings, std::string_view rest);

struct Option {
  char letter;  // lower case
  Apply apply;
  // Takes nothing after its letter: the rest of the argument holds more options.
  bool flag = false;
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
       return number_in(rest, s.last_sheet, INT32_MIN, kLastSheetLimit);
     }},
    {'f',  // a letter or the word it stands for
     [](JobSettings& s, std::string_view rest) {
       if (is_one_of(rest, {"l", "large"})) {
         s.font_size = lips::FontSize::LARGE;
       } else if (is_one_of(rest, {"m", "medium"})) {
         s.font_size = lips::FontSize::MEDIUM;
       } else if (is_one_of(rest, {"s", "small"})) {
         s.font_size = lips::FontSize::SMALL;
       } else {
         return false;
       }
       return true;
     }},
    // A tab width below 1 has no tab stops, so it is refused like one above 32.
    {'i',
     [](JobSettings& s, std::string_view rest) { return number_in(rest, s.tab_width, 1, 32); }},
    {'k',  // a letter or a name of the code
     [](JobSettings& s, std::string_view rest) {
       if (is_one_of(rest, {"a", "auto"})) {
         s.detect_code = true;
         return true;
       }
       if (is_one_of(rest, {"e", "euc", "euc-jp", "eucjp"})) {
         s.kanji_code = encoding::KanjiCode::EUC;
       } else if (is_one_of(rest, {"s", "sjis", "shift-jis", "shiftjis"})) {
         s.kanji_code = encoding::KanjiCode::SJIS;
       } else if (is_one_of(rest, {"j", "jis"})) {
         s.kanji_code = encoding::KanjiCode::JIS;
       } else if (is_one_of(rest, {"u", "utf8", "utf-8"})) {
         s.kanji_code = encoding::KanjiCode::UTF8;
       } else {
         return false;
       }
       s.detect_code = false;
       return true;
     }},
    {'n',
     [](JobSettings& s, std::string_view) {
       s.line_numbers = true;
       return true;
     },
     true},
    {'x',
     [](JobSettings& s, std::string_view) {
       s.strip_escapes = true;
       return true;
     },
     true},
    {'s', [](JobSettings& s,
             std::string_view rest) { return number_in(rest, s.first_sheet, 1, INT32_MAX); }},
    {'3',
     [](JobSettings& s, std::string_view) {
       s.lips3 = true;
       return true;
     },
     true},
};

// Applies the options in `letters`, the argument at args[position] from a letter on.
OptionResult apply_letters(JobSettings& settings, std::span<const std::string_view> args,
                           std::size_t position, std::string_view letters) {
  const char letter = letters.empty() ? '\0' : lower(letters[0]);
  const std::string_view rest = letters.empty() ? letters : letters.substr(1);
  if (letter == 'h' || letter == '?') return {OptionOutcome::HELP, position};
  if (letter == 't') {
    // -tTITLE, or -t and the next argument whatever it looks like; with none left, no title.
    if (!rest.empty()) {
      settings.title = rest;
    } else {
      if (position + 1 >= args.size()) return {OptionOutcome::INVALID, position};
      settings.title = args[++position];
    }
    settings.title_given = true;
    return {OptionOutcome::APPLIED, position};
  }
  for (const Option& option : kOptions) {
    if (option.letter != letter) continue;
    if (option.flag) {
      option.apply(settings, {});
      if (rest.empty()) return {OptionOutcome::APPLIED, position};
      return apply_letters(settings, args, position, rest);
    }
    const bool valid = option.apply(settings, rest);
    return {valid ? OptionOutcome::APPLIED : OptionOutcome::INVALID, position};
  }
  return {OptionOutcome::INVALID, position};
}

}  // namespace

OptionResult apply_option(JobSettings& settings, std::span<const std::string_view> args,
                          std::size_t position) {
  return apply_letters(settings, args, position, args[position].substr(1));
}

}  // namespace job
