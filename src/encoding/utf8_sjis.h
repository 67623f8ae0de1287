// UTF-8 converted to the Shift-JIS the printer knows, character by character: ASCII as it is;
// else the character's own Shift-JIS form (glibc's SHIFT_JIS, or a CP932 form in a JIS X 0208
// row, as for the variant forms editors write: U+2014, U+FF5E...); else its transliteration in
// the C.UTF-8 locale (é as e, € as EUR, perhaps nothing); else the geta mark. Each maximal
// invalid UTF-8 subpart (as Unicode recommends: E3 81 41 is one, then A) is a geta mark too.
// The mapping is a table compiled in: it never depends on the machine's locale.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace encoding {

// A UTF-8 input converted block by block; a character cut at a block's end is carried to the
// next block and converts as if whole. A byte-order mark at the very start is dropped. One
// converter reads one input.
class Utf8ToSjis {
 public:
  // Most bytes a call writes per byte it reads (the bytes carried into it counted): a geta mark
  // is 2 bytes for 1, U+3316 (3 bytes) transliterates to 12. The table's generator checks it.
  static constexpr std::size_t kMaxBytesPerInputByte = 4;
  static constexpr std::size_t kMaxCarried = 3;  // bytes of a cut character

  // The output room a call reading `input_size` bytes may need.
  static constexpr std::size_t output_bound(std::size_t input_size) {
    return kMaxBytesPerInputByte * (input_size + kMaxCarried);
  }

  // Converts the next block of the input into `out`, which holds at least
  // output_bound(in.size()) bytes, and returns the bytes written. With `last` no block follows,
  // and a character cut at the end is a geta mark.
  std::size_t convert(std::string_view in, bool last, std::span<char> out);

  std::int64_t geta_marks() const { return geta_marks_; }  // written so far

 private:
  unsigned char carried_[kMaxCarried] = {};
  std::size_t carried_size_ = 0;  // bytes
  bool at_start_ = true;          // nothing converted yet, so a byte-order mark is dropped
  std::int64_t geta_marks_ = 0;
};

// A title in UTF-8 converted whole, a leading byte-order mark dropped; its geta marks are not
// counted anywhere.
std::string utf8_title_to_sjis(std::string_view title);

// A character's Shift-JIS form of its own: ASCII itself, or the form of the steps before
// transliteration. No form (size 0) for a character that only transliterates or has none.
struct SjisForm {
  unsigned char bytes[2] = {};
  std::size_t size = 0;  // bytes: 0, 1 or 2
};
SjisForm own_sjis_form(char32_t cp);

inline bool has_own_sjis_form(char32_t cp) {
  return own_sjis_form(cp).size != 0;
}

}  // namespace encoding
