// Bytes as C escapes for failure messages, shared by the references and the fuzz targets.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace reference {

// Printable ASCII as it stands, every other byte (and '\') as \xHH; cut to `limit` bytes.
inline std::string escaped(std::string_view bytes, std::size_t limit = 400) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size() && i < limit; ++i) {
    const auto c = static_cast<unsigned char>(bytes[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      text += static_cast<char>(c);
    } else {
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02X", c);
      text += code;
    }
  }
  if (bytes.size() > limit) text += "...";
  return text;
}

}  // namespace reference
