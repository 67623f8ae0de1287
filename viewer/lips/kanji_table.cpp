/*
 * Maps Japanese character codes to Unicode through the C library's iconv, with UTF-8 and
 * half-width kana helpers beside it. KanjiTable opens one converter for JIS row-cell codes, fed as
 * EUC bytes, and one for Shift-JIS pairs, each the first listed name the library offers. Without a
 * converter, its lookups give 0. from_jis and from_sjis call convert only for an entry still
 * marked not_looked_up and store the answer, 0 included, so each code is converted at most once.
 */
#include "lips/kanji_table.h"

#include <iconv.h>

#include <cstring>
#include <initializer_list>

namespace lips {
namespace {

// The first converter that the C library offers, as an opaque pointer (null when none).
void* open_converter(std::initializer_list<const char*> names) {
  for (const char* name : names) {
    iconv_t handle = iconv_open("UTF-32LE", name);
    // iconv_open reports failure as (iconv_t)-1, not null, so only a usable handle is returned.
    if (handle != reinterpret_cast<iconv_t>(-1)) return handle;
  }
  return nullptr;
}

}  // namespace

void append_utf8(std::string& out, char32_t c) {
  // Each branch writes one UTF-8 length, chosen by range; U+3013, for example, takes the
  // three-byte branch and yields E3 80 93.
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
  // Byte 21 gives U+FF61 and each later byte the next code point, so 5F gives U+FF9F.
  return 0xFF61 + (byte - 0x21);
}

KanjiTable::KanjiTable()
    : jis_converter_(open_converter({"EUC-JP-MS", "EUC-JP"})),
      sjis_converter_(open_converter({"CP932", "SHIFT_JIS"})),
      jis_(94 * 94, not_looked_up),
      sjis_(256 * 256, not_looked_up) {}

KanjiTable::~KanjiTable() {
  if (jis_converter_) iconv_close(static_cast<iconv_t>(jis_converter_));
  if (sjis_converter_) iconv_close(static_cast<iconv_t>(sjis_converter_));
}

char32_t KanjiTable::convert(void* converter, const char* bytes, std::size_t length) {
  if (!converter) return 0;
  iconv_t handle = static_cast<iconv_t>(converter);
  // Null buffers reset the shift state, so nothing left by an earlier lookup changes this one.
  iconv(handle, nullptr, nullptr, nullptr, nullptr);
  char in[4];
  std::memcpy(in, bytes, length);
  unsigned char out[8];
  char* in_ptr = in;
  char* out_ptr = reinterpret_cast<char*>(out);
  std::size_t in_left = length;
  std::size_t out_left = sizeof out;
  if (iconv(handle, &in_ptr, &in_left, &out_ptr, &out_left) == static_cast<std::size_t>(-1) ||
      in_left != 0 || sizeof out - out_left != 4) {
    return 0;
  }
  const char32_t c = static_cast<char32_t>(out[0] | (out[1] << 8) | (out[2] << 16) |
                                           (static_cast<char32_t>(out[3]) << 24));
  // Control characters are no glyphs of a kanji font.
  return c < 0x20 ? 0 : c;
}

char32_t KanjiTable::from_jis(unsigned char first, unsigned char second) {
  if (first < 0x21 || first > 0x7E || second < 0x21 || second > 0x7E) return 0;
  char32_t& entry = jis_[(first - 0x21) * 94 + (second - 0x21)];
  if (entry == not_looked_up) {
    // Setting the high bit of both bytes gives the EUC form of a JIS code: 30 21 becomes B0 A1.
    const char euc[2] = {static_cast<char>(first | 0x80), static_cast<char>(second | 0x80)};
    entry = convert(jis_converter_, euc, 2);
  }
  return entry;
}

char32_t KanjiTable::from_sjis(unsigned char lead, unsigned char trail) {
  char32_t& entry = sjis_[lead * 256 + trail];
  if (entry == not_looked_up) {
    const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
    entry = convert(sjis_converter_, pair, 2);
  }
  return entry;
}

}  // namespace lips
