/*
 * UTF-8 helpers built on the lead table in utf8.h. utf8_of encodes one code point. utf8_sequence
 * measures the sequence at the start of some bytes, and utf8_code_point decodes a sequence once
 * its length is known. looks_like_utf8 scans a whole text with utf8_sequence to tell whether it is
 * UTF-8.
 */
#include "encoding/utf8.h"

#include <cstdint>
#include <cstring>

namespace encoding {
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
  return utf8_sequence_at(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

char32_t utf8_code_point(const unsigned char* bytes, int length) {
  if (length == 1) return bytes[0];
  // 0x7F >> length keeps only the lead's payload bits: for the 3-byte lead E3, 0x7F >> 3 = 0x0F,
  // and E3 & 0x0F = 0x3.
  char32_t cp = bytes[0] & (0x7Fu >> length);
  for (int k = 1; k < length; ++k) cp = cp << 6 | (bytes[k] & 0x3Fu);
  return cp;
}

bool looks_like_utf8(std::string_view text, bool cut_allowed) {
  bool high = false;
  std::size_t i = 0;
  while (i < text.size()) {
    // ASCII is skipped eight bytes at a time.
    while (text.size() - i >= 8) {
      std::uint64_t word;
      std::memcpy(&word, text.data() + i, sizeof word);
      // Any byte of 0x80 or above in the word sets one of these bits, so the fast scan stops at
      // that word.
      if ((word & 0x8080808080808080u) != 0) break;
      i += 8;
    }
    if (i == text.size()) break;
    if (static_cast<unsigned char>(text[i]) < 0x80) {
      ++i;
      continue;
    }
    high = true;
    const int length = utf8_sequence(text.substr(i));
    if (length == 0) return false;
    // A cut sequence can only be the last one in the text, so the answer is settled here.
    if (length < 0) return cut_allowed;
    i += static_cast<std::size_t>(length);
  }
  // Empty or all-ASCII text gives false.
  return high;
}

}  // namespace encoding
