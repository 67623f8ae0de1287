// UTF-16 converted to the Shift-JIS the printer knows, character by character, by the mapping
// UTF-8 converts by (code_point_sjis.h), so that a text prints the same in either: ASCII as it
// is, else the character's Shift-JIS form, its transliteration or the geta mark. A surrogate
// pair is one character; a surrogate without its other half is a geta mark, as is an odd byte
// at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace encoding {

// A UTF-16 input converted block by block; a code unit or a surrogate pair cut at a block's end
// is carried to the next block and converts as if whole. A byte-order mark at the very start
// gives the byte order (FF FE little-endian, FE FF big-endian) and is dropped; without one the
// input is big-endian. One converter reads one input.
class Utf16ToSjis {
 public:
  // Most bytes a call writes per byte it reads (the bytes carried into it counted): U+3316 (2
  // bytes) transliterates to 12. The table's generator checks it.
  static constexpr std::size_t kMaxBytesPerInputByte = 6;
  static constexpr std::size_t kMaxCarried = 3;  // bytes: a high surrogate and half a code unit

  // The output room a call reading `input_size` bytes may need.
  static constexpr std::size_t output_bound(std::size_t input_size) {
    return kMaxBytesPerInputByte * (input_size + kMaxCarried);
  }

  // Converts the next block of the input into `out`, which holds at least
  // output_bound(in.size()) bytes, and returns the bytes written. With `last` no block follows:
  // a high surrogate or half a code unit left at the end is a geta mark.
  std::size_t convert(std::string_view in, bool last, std::span<char> out);

  std::int64_t geta_marks() const { return geta_marks_; }  // written so far

 private:
  char* put_unit(char16_t unit, char* out, std::int64_t& marks);
  char* take(unsigned char first, unsigned char second, char* out, std::int64_t& marks);

  bool at_start_ = true;  // no code unit read yet: the first may be a byte-order mark
  bool big_endian_ = true;
  int half_ = -1;      // the first byte of a code unit cut at the last block's end, or -1
  char16_t high_ = 0;  // a high surrogate waiting for its low one, or 0
  std::int64_t geta_marks_ = 0;
};

}  // namespace encoding
