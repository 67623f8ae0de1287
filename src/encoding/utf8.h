// UTF-8: well-formed sequences as Unicode defines them (no overlong forms, no surrogates,
// nothing above U+10FFFF).
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace encoding {

// The UTF-8 bytes of a code point up to U+10FFFF (surrogates written as they come, for tests
// and tables that need them).
std::string utf8_of(char32_t cp);

namespace utf8_detail {

// What a first byte opens: the sequence's length (0 for none, 1 for ASCII) and the range of its
// second byte; later bytes are 80 to BF.
struct Lead {
  unsigned char length = 0;
  unsigned char second_min = 0x80, second_max = 0xBF;
};

struct LeadTable {
  Lead leads[256];
  constexpr LeadTable() : leads() {
    for (int c = 0; c < 0x80; ++c) leads[c].length = 1;
    for (int c = 0xC2; c <= 0xDF; ++c) leads[c].length = 2;
    for (int c = 0xE0; c <= 0xEF; ++c) leads[c].length = 3;
    for (int c = 0xF0; c <= 0xF4; ++c) leads[c].length = 4;
    leads[0xE0].second_min = 0xA0;  // no overlong form
    leads[0xED].second_max = 0x9F;  // no surrogate
    leads[0xF0].second_min = 0x90;  // no overlong form
    leads[0xF4].second_max = 0x8F;  // nothing above U+10FFFF
  }
};
inline constexpr LeadTable kLeads;

}  // namespace utf8_detail

// What stands at `bytes` (`size` of them, at least one): the length (1 to 4) of a well-formed
// sequence; 0 when the first byte starts none; or -1 when the bytes are a well-formed start cut
// short by their end. Inline, for loops over every byte.
inline int utf8_sequence_at(const unsigned char* bytes, std::size_t size) {
  const utf8_detail::Lead lead = utf8_detail::kLeads.leads[bytes[0]];
  if (lead.length <= 1) return lead.length;
  if (size < 2) return -1;
  if (bytes[1] < lead.second_min || bytes[1] > lead.second_max) return 0;
  for (std::size_t k = 2; k < lead.length; ++k) {
    if (k >= size) return -1;
    if ((bytes[k] & 0xC0) != 0x80) return 0;
  }
  return lead.length;
}

// The same for the start of `bytes`; 0 when they are empty.
int utf8_sequence(std::string_view bytes);

// The code point of a well-formed sequence of `length` bytes at `bytes`.
char32_t utf8_code_point(const unsigned char* bytes, int length);

// Whether a text holds a byte of 0x80 or above and is well-formed UTF-8 throughout; with
// `cut_allowed`, a sequence cut short by the end of `text` still counts as well formed.
bool looks_like_utf8(std::string_view text, bool cut_allowed);

}  // namespace encoding
