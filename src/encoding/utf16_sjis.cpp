/*
 * Converts a UTF-16 input to Shift-JIS block by block. convert first finishes a code unit whose
 * first byte ended the last block, then checks the input's first unit for a byte-order mark
 * through take. After that it reads the remaining units in a tight loop, handing non-ASCII units
 * to put_unit. put_unit joins surrogate pairs and passes code points to put_sjis, or writes
 * put_geta. Between calls the object keeps half_ (a split byte), high_ (a pending high surrogate),
 * at_start_ and big_endian_ (the byte order) and geta_marks_ (the running count).
 */
#include "encoding/utf16_sjis.h"

#include <cassert>

#include "encoding/code_point_sjis.h"

namespace encoding {
namespace {

static_assert(Utf16ToSjis::kMaxBytesPerInputByte >= 2, "a geta mark stands for one byte");

constexpr bool is_high_surrogate(char16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
constexpr bool is_low_surrogate(char16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

char* Utf16ToSjis::put_unit(char16_t unit, char* out, std::int64_t& marks) {
  if (high_ != 0) {
    const char16_t high = high_;
    high_ = 0;
    if (is_low_surrogate(unit)) {
      // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
      const char32_t cp = 0x10000 + (char32_t{high - 0xD800u} << 10) + (unit - 0xDC00u);
      return put_sjis(cp, out, marks);
    }
    out = put_geta(out, marks);  // the high surrogate has no low one: `unit` is read anew
  }
  if (unit < 0x80) {
    *out = static_cast<char>(unit);
    return out + 1;
  }
  if (is_high_surrogate(unit)) {
    high_ = unit;
    return out;
  }
  if (is_low_surrogate(unit)) return put_geta(out, marks);
  return put_sjis(unit, out, marks);
}

// A code unit of two bytes in input order; the first of the input may be a byte-order mark.
char* Utf16ToSjis::take(unsigned char first, unsigned char second, char* out, std::int64_t& marks) {
  if (at_start_) {
    at_start_ = false;
    // FE FF keeps the default big-endian order; either mark is dropped and writes nothing.
    if (first == 0xFE && second == 0xFF) return out;
    if (first == 0xFF && second == 0xFE) {
      big_endian_ = false;
      return out;
    }
  }
  const auto unit = static_cast<char16_t>(big_endian_ ? first << 8 | second : second << 8 | first);
  return put_unit(unit, out, marks);
}

std::size_t Utf16ToSjis::convert(std::string_view in, bool last, std::span<char> out) {
  assert(out.size() >= output_bound(in.size()));
  const auto* p = reinterpret_cast<const unsigned char*>(in.data());
  const std::size_t size = in.size();
  char* o = out.data();
  std::int64_t marks = geta_marks_;
  std::size_t i = 0;
  // The code unit whose first byte ended the last block, then the input's first code unit.
  if (half_ >= 0 && size > 0) {
    // The carried byte and p[0] make one unit in input order; take also checks for the mark if
    // this is the input's first unit.
    o = take(static_cast<unsigned char>(half_), p[0], o, marks);
    half_ = -1;
    i = 1;
  }
  // This runs before the loop because the loop reads units without the mark check.
  if (at_start_ && size - i >= 2) {
    o = take(p[i], p[i + 1], o, marks);
    i += 2;
  }
  const int high_byte = big_endian_ ? 0 : 1;
  for (; size - i >= 2; i += 2) {
    const auto unit = static_cast<char16_t>(p[i + high_byte] << 8 | p[i + 1 - high_byte]);
    // ASCII skips put_unit only while no high surrogate waits; otherwise put_unit must first write
    // that surrogate's geta mark.
    if (unit < 0x80 && high_ == 0) {
      *o++ = static_cast<char>(unit);
    } else {
      o = put_unit(unit, o, marks);
    }
  }
  // An odd trailing byte is kept for the next call.
  if (i < size) half_ = p[i];
  // On the last block, a pending high surrogate and a half code unit each end as one geta mark.
  if (last) {
    if (high_ != 0) {
      o = put_geta(o, marks);
      high_ = 0;
    }
    if (half_ >= 0) {
      o = put_geta(o, marks);
      half_ = -1;
    }
  }
  geta_marks_ = marks;
  return static_cast<std::size_t>(o - out.data());
}

}  // namespace encoding
