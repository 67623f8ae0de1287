#include "encoding/utf8_sjis.h"

#include <algorithm>
#include <cassert>
#include <cstring>

#include "encoding/code_point_sjis.h"
#include "encoding/utf8.h"
#include "encoding/utf8_sjis_table.h"

namespace encoding {
namespace {

namespace table = sjis_table;

constexpr char32_t kByteOrderMark = 0xFEFF;
static_assert(Utf8ToSjis::kMaxBytesPerInputByte >= 2, "a geta mark stands for one byte");

enum class Kind { CHARACTER, INVALID, CUT };

struct Unit {
  Kind kind;
  std::size_t size;  // bytes: of the character, the invalid subpart, or the cut start read
  char32_t cp;       // the character, for CHARACTER
};

// What the `size` bytes at `p` start with, p[0] being 0x80 or above: a well-formed character, a
// maximal invalid subpart (a lead byte and the continuation bytes that fit it, or a lone byte),
// or a well-formed start cut short by the end of the bytes.
Unit decode(const unsigned char* p, std::size_t size) {
  const unsigned char lead = p[0];
  const utf8_detail::Lead opens = utf8_detail::kLeads.leads[lead];
  const std::size_t length = opens.length;
  if (length < 2) return {Kind::INVALID, 1, 0};
  unsigned char low = opens.second_min, high = opens.second_max;  // later bytes 80 to BF
  char32_t cp = lead & (0x7Fu >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if (k >= size) return {Kind::CUT, k, 0};
    const unsigned char c = p[k];
    if (c < low || c > high) return {Kind::INVALID, k, 0};
    low = 0x80;
    high = 0xBF;
    cp = cp << 6 | (c & 0x3Fu);
  }
  return {Kind::CHARACTER, length, cp};
}

bool high_byte_in(const unsigned char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, sizeof word);
  return (word & 0x8080808080808080u) != 0;
}

}  // namespace

std::size_t Utf8ToSjis::convert(std::string_view in, bool last, std::span<char> out) {
  assert(out.size() >= output_bound(in.size()));
  const auto* p = reinterpret_cast<const unsigned char*>(in.data());
  const std::size_t size = in.size();
  char* o = out.data();
  std::size_t i = 0;

  // The first character of the input, or the one the bytes carried from the last call open:
  // read from a copy that joins the two.
  if (carried_size_ > 0 || at_start_) {
    unsigned char unit[4];
    std::memcpy(unit, carried_, carried_size_);
    const std::size_t taken = std::min(size, sizeof unit - carried_size_);
    if (taken > 0) std::memcpy(unit + carried_size_, p, taken);
    const std::size_t joined = carried_size_ + taken;
    if (joined == 0) return 0;
    if (unit[0] >= 0x80) {
      const Unit u = decode(unit, joined);
      if (u.kind == Kind::CUT) {  // all of `in` belongs to the cut character
        if (!last) {
          std::memcpy(carried_ + carried_size_, unit + carried_size_, taken);
          carried_size_ = joined;
          return 0;
        }
        carried_size_ = 0;
        at_start_ = false;
        return static_cast<std::size_t>(put_geta(o, geta_marks_) - out.data());
      }
      if (u.kind == Kind::INVALID) {
        o = put_geta(o, geta_marks_);
      } else if (!(at_start_ && u.cp == kByteOrderMark)) {
        o = put_sjis(u.cp, o, geta_marks_);
      }
      i = u.size - carried_size_;  // a unit holds every byte carried
      carried_size_ = 0;
    }
    at_start_ = false;
  }

  std::int64_t marks = geta_marks_;
  while (i < size) {
    const unsigned char c = p[i];
    if (c < 0x80) {
      while (size - i >= 8 && !high_byte_in(p + i)) {
        std::memcpy(o, p + i, 8);
        o += 8;
        i += 8;
      }
      while (i < size && p[i] < 0x80) *o++ = static_cast<char>(p[i++]);
      continue;
    }
    // Most of a Japanese text: runs of well-formed characters of three bytes.
    const std::size_t run_start = i;
    while (size - i >= 3 && (p[i] & 0xF0) == 0xE0) {
      const unsigned char c0 = p[i], c1 = p[i + 1], c2 = p[i + 2];
      const char32_t cp = char32_t{c0 & 0x0Fu} << 12 | char32_t{c1 & 0x3Fu} << 6 | (c2 & 0x3Fu);
      if ((c1 & 0xC0) != 0x80 || (c2 & 0xC0) != 0x80 || cp < 0x800 || (cp & 0xF800) == 0xD800) {
        break;
      }
      o = put_sjis(cp, o, marks);
      i += 3;
    }
    if (i != run_start) continue;
    const Unit u = decode(p + i, size - i);
    if (u.kind == Kind::CUT) {
      if (last) {
        o = put_geta(o, marks);
      } else {
        carried_size_ = size - i;
        std::memcpy(carried_, p + i, carried_size_);
      }
      break;
    }
    o = u.kind == Kind::INVALID ? put_geta(o, marks) : put_sjis(u.cp, o, marks);
    i += u.size;
  }
  geta_marks_ = marks;
  return static_cast<std::size_t>(o - out.data());
}

std::string utf8_title_to_sjis(std::string_view title) {
  Utf8ToSjis converter;
  std::string out(Utf8ToSjis::output_bound(title.size()), '\0');
  out.resize(converter.convert(title, true, out));
  return out;
}

SjisForm own_sjis_form(char32_t cp) {
  if (cp < 0x80) return {{static_cast<unsigned char>(cp), 0}, 1};
  if (cp > 0x10FFFF) return {};
  const std::uint16_t entry = sjis_entry_of(cp);
  if (entry >= table::kFirstPair) {
    return {{static_cast<unsigned char>(entry >> 8), static_cast<unsigned char>(entry & 0xFF)}, 2};
  }
  if (entry != table::kNoForm && entry < table::kFirstString) {
    return {{static_cast<unsigned char>(entry), 0}, 1};
  }
  return {};
}

}  // namespace encoding
