// Invariant checks for the fuzz targets. A broken invariant prints what failed, with the bytes
// concerned, and aborts, so that libFuzzer saves the input and the corpus replay test fails.
#pragma once

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "reference/escaped.h"

namespace fuzz {

using reference::escaped;

[[noreturn]] inline void fail(const char* file, int line, const char* condition,
                              const std::string& detail) {
  std::fprintf(stderr, "%s:%d: invariant broken: %s\n%s\n", file, line, condition, detail.c_str());
  std::fflush(stderr);
  std::abort();
}

}  // namespace fuzz

// FUZZ_CHECK(condition, detail): `detail` is a std::string built only when the check fails.
#define FUZZ_CHECK(condition, detail)                                         \
  do {                                                                        \
    if (!(condition)) ::fuzz::fail(__FILE__, __LINE__, #condition, (detail)); \
  } while (0)
