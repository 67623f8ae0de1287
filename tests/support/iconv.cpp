#include "support/iconv.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>

namespace support {

std::string convert(const char* to, std::string_view utf8) {
  const iconv_t cd = iconv_open(to, "UTF-8");
  if (cd == reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1))) {
    ADD_FAILURE() << "iconv_open(\"" << to << "\", \"UTF-8\") failed";
    return {};
  }
  std::string source(utf8);
  // Four bytes out per byte in covers every code here, escapes included.
  std::string out(4 * source.size() + 16, '\0');
  char* in = source.data();
  std::size_t in_left = source.size();
  char* next = out.data();
  std::size_t out_left = out.size();
  if (iconv(cd, &in, &in_left, &next, &out_left) == static_cast<std::size_t>(-1) ||
      iconv(cd, nullptr, nullptr, &next, &out_left) == static_cast<std::size_t>(-1)) {
    ADD_FAILURE() << to << ": no form for the text at byte " << source.size() - in_left;
  }
  iconv_close(cd);
  out.resize(out.size() - out_left);
  return out;
}

}  // namespace support
