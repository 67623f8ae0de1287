// A Unicode character written in the Shift-JIS the printer knows, by the table built from iconv
// (utf8_sjis_table.h): its own form, else its transliteration, else the geta mark. The one
// mapping of every Unicode converter (UTF-8, UTF-16), inline for their loops.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "encoding/kanji.h"
#include "encoding/utf8_sjis_table.h"

namespace encoding {

// The table's entry of a code point up to U+10FFFF.
inline std::uint16_t sjis_entry_of(char32_t cp) {
  namespace table = sjis_table;
  return table::blocks[(std::size_t{table::block_index[cp >> table::kBlockShift]}
                        << table::kBlockShift) |
                       (cp & table::kBlockMask)];
}

// Writes the geta mark at `out`, counts it in `marks`, and returns the end of what it wrote.
inline char* put_geta(char* out, std::int64_t& marks) {
  const GetaMark geta = geta_mark(KanjiCode::SJIS);
  out[0] = static_cast<char>(geta.bytes[0]);
  out[1] = static_cast<char>(geta.bytes[1]);
  ++marks;
  return out + 2;
}

namespace sjis_detail {

// An entry other than a pair: a transliteration, a byte of its own, or no form.
inline char* put_other_entry(std::uint16_t entry, char* out, std::int64_t& marks) {
  namespace table = sjis_table;
  if (entry >= table::kFirstString) {
    const std::size_t k = entry - table::kFirstString;
    const std::size_t start = table::string_starts[k];
    const std::size_t size = table::string_starts[k + 1] - start;
    std::memcpy(out, table::string_bytes + start, size);
    return out + size;
  }
  if (entry != table::kNoForm) {
    *out = static_cast<char>(entry);
    return out + 1;
  }
  return put_geta(out, marks);
}

}  // namespace sjis_detail

// Writes the Shift-JIS of a character from U+0080 to U+10FFFF (not a surrogate) at `out` and
// returns the end of what it wrote; a character with none is a geta mark, counted in `marks`.
inline char* put_sjis(char32_t cp, char* out, std::int64_t& marks) {
  const std::uint16_t entry = sjis_entry_of(cp);
  if (entry < sjis_table::kFirstPair) return sjis_detail::put_other_entry(entry, out, marks);
  out[0] = static_cast<char>(entry >> 8);
  out[1] = static_cast<char>(entry & 0xFF);
  return out + 2;
}

}  // namespace encoding
