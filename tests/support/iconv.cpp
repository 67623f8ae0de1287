/*
 * Runs glibc iconv over a whole buffer in one call, reporting an open failure to GoogleTest.
 * convert wraps it for UTF-8 input and fails the test when nothing comes back.
 */
#include "support/iconv.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <cstdint>

namespace support {

std::string iconv_whole(const char* to, const char* from, std::string_view in) {
  const iconv_t cd = iconv_open(to, from);
  // iconv_open signals failure with the value (iconv_t)-1.
  if (cd == reinterpret_cast<iconv_t>(static_cast<std::intptr_t>(-1))) {
    ADD_FAILURE() << "iconv_open(\"" << to << "\", \"" << from << "\") failed";
    return {};
  }
  // iconv takes a non-const input pointer, hence the writable copy.
  std::string source(in);
  // Four bytes out per byte in covers every code here, escapes included.
  std::string out(4 * source.size() + 16, '\0');
  char* in_at = source.data();
  std::size_t in_left = source.size();
  char* next = out.data();
  std::size_t out_left = out.size();
  const bool done = iconv(cd, &in_at, &in_left, &next, &out_left) != static_cast<std::size_t>(-1) &&
                    iconv(cd, nullptr, nullptr, &next, &out_left) != static_cast<std::size_t>(-1);
  iconv_close(cd);
  // Any conversion error, an unconvertible character included, yields an empty string.
  if (!done) return {};
  out.resize(out.size() - out_left);
  return out;
}

std::string convert(const char* to, std::string_view utf8) {
  std::string out = iconv_whole(to, "UTF-8", utf8);
  // An empty result from non-empty input can only mean iconv refused it.
  if (out.empty() && !utf8.empty()) ADD_FAILURE() << to << ": no form for some of the text";
  return out;
}

}  // namespace support
