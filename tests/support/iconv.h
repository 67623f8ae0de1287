// Text in the kanji codes as glibc's iconv writes it, for tests that need Japanese in each code.
#pragma once

#include <string>
#include <string_view>

namespace support {

// `utf8` in the iconv code `to` (such as "SHIFT_JIS", "EUC-JP", "ISO-2022-JP"), back in its
// initial shift state at the end; fails the test when a character has no form there.
std::string convert(const char* to, std::string_view utf8);

}  // namespace support
