#include "encoding/utf8.h"

namespace encoding {
namespace {

struct LeadRange {
  int length;                           // bytes of the sequence
  unsigned char second_min, second_max; // the range of its second byte
};

// The sequence a lead byte of 0xC2 to 0xF4 opens; its third and fourth bytes are 80 to BF.
LeadRange lead_range(unsigned char c) {
  if (c >= 0xC2 && c <= 0xDF) return {2, 0x80, 0xBF};
  if (c == 0xE0) return {3, 0xA0, 0xBF};
  if (c == 0xED) return {3, 0x80, 0x9F};
  if (c >= 0xE1 && c <= 0xEF) return {3, 0x80, 0xBF};
  if (c == 0xF0) return {4, 0x90, 0xBF};
  if (c == 0xF4) return {4, 0x80, 0x8F};
  if (c >= 0xF1 && c <= 0xF3) return {4, 0x80, 0xBF};
  return {0, 0, 0};
}

}  // namespace

std::string utf8_of(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xF0 | (cp >> 18));
    s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

int utf8_sequence(std::string_view bytes) {
  if (bytes.empty()) return 0;
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (first < 0x80) return 1;
  const LeadRange range = lead_range(first);
  if (range.length == 0) return 0;
  for (int k = 1; k < range.length; ++k) {
    if (static_cast<std::size_t>(k) >= bytes.size()) return -1;
    const auto c = static_cast<unsigned char>(bytes[static_cast<std::size_t>(k)]);
    const unsigned char low = k == 1 ? range.second_min : 0x80;
    const unsigned char high = k == 1 ? range.second_max : 0xBF;
    if (c < low || c > high) return 0;
  }
  return range.length;
}

char32_t utf8_code_point(const unsigned char* bytes, int length) {
  if (length == 1) return bytes[0];
  char32_t cp = bytes[0] & (0x7Fu >> length);
  for (int k = 1; k < length; ++k) cp = cp << 6 | (bytes[k] & 0x3Fu);
  return cp;
}

bool looks_like_utf8(std::string_view text, bool cut_allowed) {
  bool high = false;
  std::size_t i = 0;
  while (i < text.size()) {
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    high = true;
    const int length = utf8_sequence(text.substr(i));
    if (length == 0) return false;
    if (length < 0) return cut_allowed;
    i += static_cast<std::size_t>(length);
  }
  return high;
}

}  // namespace encoding
