/*
 * Converts JIS X 0208 row-cell codes and Shift-JIS pairs to Unicode through one EUC-JP converter,
 * caching the answers in a 94 by 94 table. from_sjis turns a pair into a row and a cell and calls
 * from_jis, so both codes share one cache entry per character. convert resets the converter, feeds
 * it two EUC bytes and accepts a single code point. from_jis stores that answer, 0 included, the
 * first time a code is met.
 */
#include "model/kanji_table.h"

#include <iconv.h>

namespace model {

void append_utf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

char32_t kana_to_unicode(unsigned char byte) {
  if (byte < 0x21 || byte > 0x5F) return 0;
  return 0xFF61 + (byte - 0x21);
}

KanjiTable::KanjiTable()
    : converter_(iconv_open("UTF-32LE", "EUC-JP")), jis_(94 * 94, not_looked_up) {
  // iconv_open signals failure with (iconv_t)-1; storing null instead lets the later checks test
  // for null alone.
  if (converter_ == reinterpret_cast<void*>(-1)) converter_ = nullptr;
}

KanjiTable::~KanjiTable() {
  if (converter_) iconv_close(static_cast<iconv_t>(converter_));
}

char32_t KanjiTable::convert(unsigned char first, unsigned char second) {
  if (!converter_) return 0;
  iconv_t handle = static_cast<iconv_t>(converter_);
  iconv(handle, nullptr, nullptr, nullptr, nullptr);
  char in[2] = {static_cast<char>(first | 0x80), static_cast<char>(second | 0x80)};
  unsigned char out[8];
  char* in_ptr = in;
  char* out_ptr = reinterpret_cast<char*>(out);
  std::size_t in_left = sizeof in;
  std::size_t out_left = sizeof out;
  if (iconv(handle, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1) ||
      in_left != 0 || sizeof out - out_left != 4) {
    return 0;
  }
  const char32_t c = static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) |
                                           (static_cast<char32_t>(out[3]) << 24));
  // Private-use code points are no characters of the font.
  return c < 0x20 || (c >= 0xE000 && c <= 0xF8FF) ? 0 : c;
}

char32_t KanjiTable::from_jis(unsigned char first, unsigned char second) {
  if (first < 0x21 || first > 0x7E || second < 0x21 || second > 0x7E) return 0;
  char32_t& entry = jis_[(first - 0x21) * 94 + (second - 0x21)];
  if (entry == not_looked_up) entry = convert(first, second);
  return entry;
}

// A Shift-JIS lead byte stands for two rows, its trail byte for a cell of the first (40-9E)
// or of the second (9F-FC).
char32_t KanjiTable::from_sjis(unsigned char lead, unsigned char trail) {
  // Lead bytes count pairs of rows from 81, and the E0 range continues the count after 9F. For
  // example, lead 88 with trail 9F gives pair 7, row 16 and cell 1, which is JIS code 30 21.
  const int pair = lead < 0xA0 ? lead - 0x81 : lead - 0xC1;
  int row, cell;
  if (trail >= 0x9F) {
    row = 2 * pair + 2;
    cell = trail - 0x9E;
  } else {
    row = 2 * pair + 1;
    // Trail bytes skip 7F, so from 80 on the cell is one lower: 7E is cell 63 and 80 is cell 64.
    cell = trail - 0x3F - (trail >= 0x80 ? 1 : 0);
  }
  // A negative pair comes from lead bytes below 81 or from A0 to C0; these, rows past 94 and cells
  // outside 1 to 94 all give 0.
  if (pair < 0 || row > 94 || cell < 1 || cell > 94) return 0;
  return from_jis(static_cast<unsigned char>(row + 0x20), static_cast<unsigned char>(cell + 0x20));
}

}  // namespace model
