// The table behind the UTF-8 to Shift-JIS conversion: one 16-bit entry per code point, in blocks
// of 256 shared when equal. The build generates it from glibc's iconv (gen/make_utf8_sjis_table
// writes the definitions); code_point_sjis.h is its only reader.
#pragma once

#include <cstddef>
#include <cstdint>

namespace encoding::sjis_table {

// What an entry means, by its value.
inline constexpr std::uint16_t kNoForm = 0;           // nothing printable: the geta mark
inline constexpr std::uint16_t kFirstString = 0x100;  // kFirstString + k: transliteration k
inline constexpr std::uint16_t kFirstPair = 0x8100;   // a Shift-JIS pair, lead byte first
// Values 1 to 0xFF are a Shift-JIS byte of its own (half-width kana, or 5C and 7E).

inline constexpr int kBlockShift = 8;  // code points per block: 1 << kBlockShift
inline constexpr char32_t kBlockMask = (char32_t{1} << kBlockShift) - 1;

// The block of each run of 256 code points, U+0000 to U+10FFFF.
inline constexpr std::size_t kBlockCount = std::size_t{0x110000} >> kBlockShift;
extern const std::uint16_t block_index[kBlockCount];
// The blocks one after another, 256 entries each.
extern const std::uint16_t blocks[];
// Transliteration k is string_bytes[string_starts[k]] up to string_bytes[string_starts[k + 1]],
// in Shift-JIS; it may be empty.
extern const std::uint16_t string_starts[];
extern const char string_bytes[];

}  // namespace encoding::sjis_table
