// The buffer that holds the current printed line or dump row: its text, and where the text
// invokes another character set.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "lips/stream.h"

namespace page {

struct LineBuffer {
  static constexpr std::size_t kSize = 1024;

  // A shift code to send before the text byte at `at` (or after the text, at its length).
  struct Shift {
    uint16_t at;  // offset in bytes
    lips::CharSet set;
  };

  unsigned char bytes[kSize] = {};
  std::size_t length = 0;       // bytes stored, the terminating NUL not counted
  std::size_t shift_count = 0;  // shifts[0] to shifts[shift_count - 1], in the order of `at`
  Shift shifts[kSize] = {};

  std::string_view view() const { return {reinterpret_cast<const char*>(bytes), length}; }
  void assign(std::string_view text) {
    length = text.size() < kSize ? text.size() : kSize - 1;
    std::memcpy(bytes, text.data(), length);
    bytes[length] = 0;
    shift_count = 0;
  }
};

}  // namespace page
