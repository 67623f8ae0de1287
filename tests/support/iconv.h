// Text in the kanji codes as glibc's iconv writes it, for tests that need Japanese in each code
// or a second opinion on a conversion.
#pragma once

#include <string>
#include <string_view>

namespace support {

// `in`, in the iconv code `from`, converted to the code `to` (such as "SHIFT_JIS", "EUC-JP",
// "ISO-2022-JP") and back in its initial shift state at the end; empty when iconv refuses it.
std::string iconv_whole(const char* to, const char* from, std::string_view in);

// `utf8` in the iconv code `to`; fails the test when a character has no form there.
std::string convert(const char* to, std::string_view utf8);

}  // namespace support
