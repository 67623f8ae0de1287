// The buffer that holds the current printed line or dump row.
#pragma once

#include <cstddef>
#include <cstring>
#include <string_view>

namespace page {

struct LineBuffer {
  static constexpr std::size_t kSize = 1024;

  unsigned char bytes[kSize] = {};
  std::size_t length = 0;  // bytes stored, the terminating NUL not counted
  bool may_shift = true;   // false when the line surely holds no SI, SO or ESC byte

  std::string_view view() const { return {reinterpret_cast<const char*>(bytes), length}; }
  void assign(std::string_view text) {
    length = text.size() < kSize ? text.size() : kSize - 1;
    std::memcpy(bytes, text.data(), length);
    bytes[length] = 0;
    may_shift = true;
  }
};

}  // namespace page
