// UTF-8: well-formed sequences as Unicode defines them (no overlong forms, no surrogates,
// nothing above U+10FFFF).
#pragma once

#include <string>
#include <string_view>

namespace encoding {

// The UTF-8 bytes of a code point up to U+10FFFF (surrogates written as they come, for tests
// and tables that need them).
std::string utf8_of(char32_t cp);

// What stands at the start of `bytes`: the length (1 to 4) of a well-formed sequence; 0 when the
// first byte starts none; or -1 when the bytes are a well-formed start cut short by their end.
int utf8_sequence(std::string_view bytes);

// The code point of a well-formed sequence of `length` bytes at `bytes`.
char32_t utf8_code_point(const unsigned char* bytes, int length);

// Whether a text holds a byte of 0x80 or above and is well-formed UTF-8 throughout; with
// `cut_allowed`, a sequence cut short by the end of `text` still counts as well formed.
bool looks_like_utf8(std::string_view text, bool cut_allowed);

}  // namespace encoding
