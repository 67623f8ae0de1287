/*
 * Generates the deterministic benchmark inputs (ASCII text, Shift-JIS text and random bytes) from
 * a small seeded generator. Each public function seeds its own Random and appends whole lines
 * until the text reaches or passes `size`. whole_lines then cuts it back to the last line feed
 * within `size`. ascii_text and sjis_text share ascii_line and ascii_length, so every byte depends
 * on the exact order of draws. Adding, removing or reordering any random call shifts all later
 * output and changes the saved checksums.
 */
#include "inputs.h"

#include <iterator>

namespace bench {
namespace {

// splitmix64: small, fast and fully specified, unlike the standard distributions.
class Random {
 public:
  // The seed is the starting state as it is; even a zero seed gives mixed output, since next adds
  // the increment before mixing.
  explicit Random(uint64_t seed) : state_(seed) {}

  // Each call advances the state by one fixed step (unsigned, so it wraps modulo 2^64) and returns
  // a mixed copy of it, so the sequence depends only on the seed and the call count.
  uint64_t next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EB;
    return z ^ (z >> 31);
  }
  // A value in [0, n).
  std::size_t below(std::size_t n) { return static_cast<std::size_t>((next() >> 11) % n); }
  // A value in [low, high].
  std::size_t between(std::size_t low, std::size_t high) { return low + below(high - low + 1); }

 private:
  // The only state: two generators built from the same seed return the same sequence.
  uint64_t state_;
};

// Words are drawn by index, so their order is part of the output. Only entries starting with a to
// z are capitalised at a sentence start; digits and symbols stay as written.
constexpr const char* kWords[] = {
    "the",     "of",        "and",        "to",        "in",          "a",           "is",
    "that",    "for",       "it",         "as",        "was",         "with",        "be",
    "by",      "on",        "not",        "he",        "this",        "are",         "or",
    "his",     "from",      "at",         "which",     "but",         "have",        "an",
    "had",     "they",      "you",        "were",      "their",       "one",         "all",
    "we",      "can",       "her",        "has",       "there",       "been",        "if",
    "more",    "when",      "will",       "would",     "who",         "so",          "no",
    "printer", "page",      "sheet",      "line",      "column",      "margin",      "font",
    "paper",   "landscape", "portrait",   "frame",     "footer",      "title",       "date",
    "input",   "output",    "buffer",     "stream",    "byte",        "file",        "record",
    "value",   "return",    "static",     "const",     "unsigned",    "int",         "char",
    "while",   "switch",    "case",       "break",     "default",     "struct",      "void",
    "number",  "system",    "program",    "report",    "section",     "chapter",     "figure",
    "table",   "example",   "question",   "answer",    "morning",     "evening",     "weather",
    "station", "library",   "government", "committee", "development", "information", "about",
    "between", "through",   "because",    "however",   "although",    "without",     "January",
    "March",   "Tokyo",     "Osaka",      "Canon",     "LIPS",        "ASCII",       "0",
    "1",       "12",        "256",        "1996",      "3.14",        "0x1B",        "(see",
    "below)",  "e.g.",      "i.e.",       "etc.",      "--",          "=",           "+",
    "*",       "/*",        "*/",         "//",        "{",           "};",
};

// Common kanji in Shift-JIS.
constexpr uint16_t kKanji[] = {
    0x93FA, 0x88EA, 0x8D91, 0x89EF, 0x906C, 0x944E, 0x91E5, 0x8F5C, 0x93F1, 0x967B, 0x9286, 0x92B7,
    0x8F6F, 0x8E4F, 0x93AF, 0x8E9E, 0x90AD, 0x8E96, 0x8EA9, 0x8D73, 0x8ED0, 0x8CA9, 0x8C8E, 0x95AA,
    0x8B63, 0x8CE3, 0x914F, 0x96AF, 0x90B6, 0x9841, 0x8CDC, 0x94AD, 0x8AD4, 0x91CE, 0x8FE3, 0x9594,
    0x938C, 0x8ED2, 0x937D, 0x926E, 0x8D87, 0x8E73, 0x8BC6, 0x93E0, 0x918A, 0x95FB, 0x8E6C, 0x92E8,
    0x8DA1, 0x89F1, 0x9056, 0x8FEA, 0x8BE0, 0x88F5, 0x8BE3, 0x93FC, 0x9149, 0x97A7, 0x8A4A, 0x8EE8,
    0x95C4, 0x97CD, 0x8A77, 0x96E2, 0x8D82, 0x91E3, 0x96BE, 0x8EC0, 0x897E, 0x8AD6, 0x8C88, 0x8E71,
    0x93AE, 0x8B9E, 0x9153, 0x96DA, 0x955C, 0x90ED, 0x8C6F, 0x92CA, 0x8A4F, 0x8DC5, 0x8CBE, 0x8E81,
    0x8CBB, 0x979D, 0x92B2, 0x91CC, 0x89BB, 0x9363, 0x9396, 0x94AA, 0x985A, 0x96F1, 0x8EE5, 0x91E8,
    0x89BA, 0x8EF1, 0x88D3, 0x9640, 0x9573, 0x9788, 0x8DEC, 0x90AB, 0x9349, 0x9776, 0x9770, 0x90A7,
    0x8EA1, 0x9378, 0x96B1, 0x8BAD, 0x8B43, 0x8FAC, 0x8EB5, 0x90AC, 0x8AFA, 0x8CF6, 0x8E9D, 0x96EC,
    0x8BA6, 0x8EE6, 0x9373, 0x9861, 0x939D, 0x88C8, 0x8B40, 0x95BD, 0x918D, 0x89C1, 0x8E52, 0x8E76,
    0x89C6, 0x9862, 0x90A2, 0x8EF3, 0x8BE6, 0x97CC, 0x91BD, 0x8CA7, 0x91B1, 0x9069, 0x90B3, 0x88C0,
    0x90DD, 0x95DB, 0x89FC, 0x9094, 0x8B4C, 0x8940, 0x8F97, 0x8F89, 0x966B, 0x8CDF, 0x8E77, 0x8CA0,
    0x9053, 0x8A45, 0x8E78, 0x91E6, 0x8E59, 0x8C8B, 0x9553, 0x9468, 0x935F, 0x8BB3, 0x95F1, 0x8DCF,
    0x8F91, 0x957B, 0x8A88, 0x8CB4, 0x90E6, 0x8BA4, 0x93BE, 0x89F0, 0x96BC, 0x8CF0, 0x8E91, 0x975C,
    0x90EC, 0x8CFC, 0x8DDB, 0x8DB8, 0x8F9F, 0x96CA, 0x88CF, 0x8D90, 0x8C52, 0x95B6, 0x94BD, 0x8CB3,
    0x8F64, 0x8BDF, 0x90E7, 0x8D6C, 0x94BB, 0x9446, 0x89E6, 0x8A43, 0x8E51, 0x9484, 0x9798, 0x9167,
    0x926D, 0x88C4, 0x93B9, 0x904D, 0x8DF4, 0x8F57, 0x8DDD, 0x8C8F, 0x9263, 0x95CA, 0x95A8, 0x91A4,
    0x9443, 0x88F8, 0x8E67, 0x8B81, 0x8F8A, 0x8E9F, 0x9085, 0x94BC, 0x9569, 0x8DF0, 0x985F, 0x8C76,
    0x8E80, 0x8AAF, 0x919D, 0x8C57, 0x8AB4, 0x93C1, 0x8FEE, 0x938A, 0x8EA6, 0x95CF, 0x91C5, 0x926A,
    0x8AEE, 0x8E84, 0x8A65, 0x8E6E, 0x9387, 0x92BC, 0x97BC, 0x92A9, 0x89BF, 0x8EAE, 0x8A6D, 0x91BA,
    0x92F1, 0x895E, 0x8F49, 0x8B93, 0x89CA, 0x90BC, 0x90A8, 0x8CB8, 0x91E4, 0x8D4C, 0x9765, 0x954B,
    0x899E, 0x8989, 0x9364, 0x8DCE, 0x8F5A, 0x9188, 0x926B, 0x945C, 0x96B3, 0x8DC4, 0x88CA, 0x9275,
    0x8AE9, 0x905E, 0x97AC, 0x8A69, 0x974C, 0x8B5E, 0x8CFB, 0x89DF, 0x8BC7, 0x8FAD, 0x95FA, 0x90C5,
    0x8C9F, 0x92AC, 0x8FED, 0x8D5A, 0x97BF, 0x91F2, 0x8DD9, 0x8FF3, 0x8D48, 0x8C9A, 0x8CEA, 0x8B85,
    0x8963, 0x8BF3, 0x9045, 0x8FD8, 0x9379, 0x975E, 0x8B7D, 0x8E7E, 0x9197, 0x8987, 0x8B9F, 0x89C2,
    0x96F0, 0x8D5C, 0x96D8, 0x8A84, 0x95B7, 0x9067, 0x94EF, 0x9574, 0x8E7B, 0x90D8, 0x9752, 0x90E0,
    0x935D, 0x9048, 0x94E4, 0x93EF, 0x9668, 0x95E2, 0x8ED4, 0x9744, 0x9576, 0x8CA4, 0x8EFB, 0x9266,
    0x88E4, 0x89BD, 0x93EC, 0x90CE, 0x91AB, 0x88E1, 0x8FC1, 0x8BAB, 0x905F, 0x94D4, 0x8B4B, 0x8F70,
    0x8CEC, 0x9357, 0x91D4, 0x93B1, 0x94F5, 0x91EE, 0x8A51, 0x947A, 0x959B, 0x8E5A, 0x8E8B, 0x8FF0,
    0x8AB2, 0x93C6, 0x8C78, 0x8B7B, 0x8B86, 0x88E7, 0x90C8, 0x9741, 0x964B, 0x8A79, 0x8B4E, 0x969C,
    0x9285, 0x8FE6, 0x9358, 0x8F71, 0x8E63, 0x917A, 0x90FC, 0x97A6, 0x9561, 0x945F, 0x8F42, 0x9590,
    0x90BA, 0x8EBF, 0x944F, 0x91D2, 0x8E8E, 0x91B0, 0x8FDB, 0x8BE2, 0x88E6, 0x8F95, 0x984A, 0x97E1,
    0x8971, 0x9152, 0x9181, 0x92A3, 0x8966, 0x8CC0, 0x9065, 0x8A7A, 0x8AC4, 0x8AC2, 0x8CB1, 0x92C7,
    0x9052, 0x8FA4, 0x9774, 0x8B60, 0x9360, 0x93AD, 0x8C60, 0x8C69, 0x978E, 0x89A2, 0x9253, 0x8D44,
    0x91DE, 0x8F80, 0x8FDC, 0x9169, 0x95D3, 0x91A2, 0x8970, 0x94ED, 0x8A94, 0x93AA, 0x8B5A, 0x92E1,
    0x9688, 0x88E3, 0x959C, 0x8E64, 0x8B8E, 0x8E70, 0x96A1, 0x9589, 0x8A74, 0x936E, 0x8EB8, 0x88DA,
    0x8DB7, 0x8F4F, 0x8CC2, 0x96E5, 0x8ECA, 0x955D, 0x89DB, 0x9696, 0x8EE7, 0x8EE1, 0x945D, 0x8BC9,
    0x8EED, 0x94FC, 0x89AA, 0x8965, 0x96BD, 0x8ADC, 0x959F, 0x91A0, 0x97CA, 0x965D, 0x8FBC, 0x94F1,
    0x8C82, 0x8DB2, 0x8A6A, 0x8ACF, 0x8E40, 0x90AE, 0x9269, 0x89A1, 0x975A, 0x8C5E, 0x9492, 0x905B,
    0x8E9A, 0x939A, 0x96E9, 0x90BB, 0x955B, 0x8BB5, 0x89B9, 0x905C, 0x976C, 0x8DE0, 0x8D60, 0x8EAF,
    0x928D, 0x8CC4, 0x8FC2, 0x9242,
};

// Appends the next line of English-like text, `length` bytes long, a tab counted as one.
void ascii_line(std::string& out, Random& random, std::size_t length) {
  // Built apart from `out` so that it can be cut to exactly `length` before being appended.
  std::string line;
  bool inner_tab = false;
  // A zero length skips the draw altogether, leaving the line empty and consuming no random value.
  if (length > 0 && random.below(3) == 0) {
    // An indented line; half of them also have a tab before a trailing remark.
    line.append(random.between(1, 3), '\t');
    // Drawn only for indented lines, so unindented lines never get the inner tab.
    inner_tab = random.below(2) == 0;
  }
  bool sentence_start = true;
  // Each pass adds a separator and a whole word, so the line usually overshoots and the resize
  // below cuts it mid-word.
  while (line.size() < length) {
    // Once past half the length, the inner tab takes the place of one space. With length 60 it
    // goes in after the line passes 30 bytes.
    if (inner_tab && line.size() > length / 2) {
      line.push_back('\t');
      inner_tab = false;
    } else if (!line.empty() && line.back() != '\t') {
      line.push_back(' ');
    }
    std::string word = kWords[random.below(std::size(kWords))];
    // The first word of the line counts as a sentence start; subtracting 32 is the ASCII
    // lower-to-upper offset.
    if (sentence_start && word[0] >= 'a' && word[0] <= 'z')
      word[0] = static_cast<char>(word[0] - 32);
    line += word;
    // About one word in nine ends a sentence with a period and capitalises the next word.
    // Otherwise about one in twelve gets a comma.
    sentence_start = random.below(9) == 0;
    if (sentence_start) {
      line.push_back('.');
    } else if (random.below(12) == 0) {
      line.push_back(',');
    }
  }
  // Example: length 5 gives "The" then " printer", 11 bytes, cut to "The p".
  line.resize(length);
  out += line;
  // The line feed is not counted in `length`.
  out.push_back('\n');
}

// Of 100 kinds: 5 give an empty line, 10 give 1 to 39, 10 give 108 to 140 and the remaining 75
// give 40 to 90.
std::size_t ascii_length(Random& random) {
  const std::size_t kind = random.below(100);
  if (kind < 5) return 0;
  if (kind < 15) return random.between(1, 39);
  if (kind < 25) return random.between(108, 140);  // wider than a default line
  return random.between(40, 90);
}

// Lead byte first, then trail, as Shift-JIS pairs are stored.
void put_pair(std::string& out, uint16_t code) {
  out.push_back(static_cast<char>(code >> 8));
  out.push_back(static_cast<char>(code & 0xFF));
}

// Appends one line of Japanese text about `width` columns wide, built from phrases.
void sjis_line(std::string& out, Random& random, std::size_t width) {
  // One line in six starts with a tab, which is not counted in the columns.
  if (random.below(6) == 0) out.push_back('\t');
  std::size_t columns = 0;
  // Width is a target, not a limit. The last phrase may overshoot (columns 18 of 20 plus a
  // three-kanji compound gives 24), and the line is never cut, so no pair is split.
  while (columns < width) {
    const std::size_t kind = random.below(20);
    if (kind < 8) {  // a kanji compound
      for (std::size_t n = random.between(1, 3); n > 0; --n) {
        put_pair(out, kKanji[random.below(std::size(kKanji))]);
        columns += 2;
      }
    } else if (kind < 14) {  // hiragana: 0x829F to 0x82F1
      for (std::size_t n = random.between(1, 4); n > 0; --n) {
        // 0x53 values from 0x829F reach 0x82F1 inclusive.
        put_pair(out, static_cast<uint16_t>(0x829F + random.below(0x53)));
        columns += 2;
      }
    } else if (kind < 16) {  // a katakana word: 0x8340 to 0x8396 without 0x837F
      for (std::size_t n = random.between(2, 5); n > 0; --n) {
        // 0x56 values from 0x8340 reach 0x8395; shifting codes at or above 0x837F up by one skips
        // that code and ends the range at 0x8396.
        uint16_t code = static_cast<uint16_t>(0x8340 + random.below(0x56));
        if (code >= 0x837F) ++code;
        put_pair(out, code);
        columns += 2;
      }
    } else if (kind < 18) {  // punctuation: 、 。 「 」 ・ ー
      constexpr uint16_t kMarks[] = {0x8141, 0x8142, 0x8175, 0x8176, 0x8145, 0x815B};
      put_pair(out, kMarks[random.below(std::size(kMarks))]);
      columns += 2;
    } else if (kind < 19) {  // an ASCII word or number between spaces
      const std::string word = kWords[random.below(std::size(kWords))];
      out.push_back(' ');
      out += word;
      out.push_back(' ');
      // A word and its two spaces take one column per byte.
      columns += word.size() + 2;
    } else if (random.below(10) == 0) {  // half-width katakana: 0xB1 to 0xDD
      for (std::size_t n = random.between(2, 5); n > 0; --n) {
        out.push_back(static_cast<char>(0xB1 + random.below(0x2D)));
        ++columns;
      }
    } else {
      out.push_back(static_cast<char>('0' + random.below(10)));
      ++columns;
    }
  }
  out.push_back('\n');
}

// Cuts generated text back to its last whole line within `size` bytes.
std::string whole_lines(std::string text, std::size_t size) {
  // Text within the limit is kept whole.
  if (text.size() > size) {
    // Searching back from `size - 1` keeps a final line feed at an index below `size`. With line
    // feeds at 40 and 120 and size 100, 41 bytes remain; with none inside the limit the result is
    // empty.
    const std::size_t last = text.rfind('\n', size - 1);
    text.resize(last == std::string::npos ? 0 : last + 1);
  }
  return text;
}

}  // namespace

std::string ascii_text(std::size_t size, uint64_t seed) {
  Random random(seed);
  std::string text;
  // The loop stops only after the text reaches or passes `size`. The last line starts below `size`
  // and is at most 141 bytes, so the extra reserve holds it.
  text.reserve(size + 256);
  while (text.size() < size) ascii_line(text, random, ascii_length(random));
  return whole_lines(std::move(text), size);
}

std::string sjis_text(std::size_t size, uint64_t seed) {
  // Mixing the seed gives this text a stream distinct from ascii_text's for the same seed.
  Random random(seed ^ 0x534A4953);  // "SJIS"
  std::string text;
  text.reserve(size + 512);
  while (text.size() < size) {
    // Of 100 kinds: 5 give a blank line, 15 an ASCII line, 10 a wide Japanese line and 70 a
    // Japanese line of 20 to 100 columns.
    const std::size_t kind = random.below(100);
    if (kind < 5) {
      text.push_back('\n');
    } else if (kind < 20) {
      ascii_line(text, random, ascii_length(random));
    } else if (kind < 30) {
      sjis_line(text, random, random.between(108, 150));  // wider than a default line
    } else {
      sjis_line(text, random, random.between(20, 100));
    }
  }
  return whole_lines(std::move(text), size);
}

std::string random_bytes(std::size_t size, uint64_t seed) {
  Random random(seed ^ 0x52414E44);  // "RAND"
  // Exactly `size` bytes, each overwritten below; there is no line cutting here.
  std::string bytes(size, '\0');
  // Each 64-bit value supplies up to eight bytes, lowest first, so the bytes do not depend on the
  // machine's byte order.
  for (std::size_t i = 0; i < size; i += 8) {
    uint64_t value = random.next();
    // The `k < size` bound lets the last value be used only in part: size 10 takes all of the
    // first value and two bytes of the second.
    for (std::size_t k = i; k < i + 8 && k < size; ++k, value >>= 8) {
      bytes[k] = static_cast<char>(value & 0xFF);
    }
  }
  return bytes;
}

}  // namespace bench
