#include "input/utf8_sniff.h"

#include <string_view>

#include "encoding/utf8.h"

namespace input {

bool starts_like_utf8(InputStream& input) {
  constexpr unsigned char kCR = 0x0D, kLF = 0x0A, kCtrlZ = 0x1A;
  // Dropping CR before LF at most halves the bytes, so twice the window always covers it.
  const auto raw = input.look_ahead(2 * kSniffWindow);
  // The raw bytes that make the first kSniffWindow translated bytes. The bytes translation drops
  // or stops at are ASCII, so the raw bytes are well-formed exactly when the translated ones are.
  std::size_t i = 0;
  std::size_t translated = 0;
  bool stopped = false;  // a pipe's Ctrl-Z ends the input
  while (i < raw.size() && translated < kSniffWindow) {
    const unsigned char c = raw[i];
    if (c == kCR && i + 1 < raw.size() && raw[i + 1] == kLF) {
      ++i;  // the LF stands for both
      continue;
    }
    if (c == kCtrlZ && !input.regular()) {
      stopped = true;
      break;
    }
    ++translated;
    ++i;
  }
  // Whether translated bytes follow the window: buffered ones other than a disk file's final
  // Ctrl-Z or a pipe's ending Ctrl-Z, or any not yet read.
  const std::size_t rest = raw.size() - i;
  const bool final_ctrl_z =
      rest == 1 && raw[i] == kCtrlZ && input.regular() && input.ended_in_look_ahead();
  if (rest > 0 && raw[i] == kCtrlZ && !input.regular()) stopped = true;
  const bool more =
      !stopped && ((rest > 0 && !final_ctrl_z) || (rest == 0 && !input.ended_in_look_ahead()));
  const std::string_view window(reinterpret_cast<const char*>(raw.data()), i);
  return encoding::looks_like_utf8(window, more);
}

}  // namespace input
