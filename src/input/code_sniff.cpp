#include "input/code_sniff.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "encoding/utf8.h"

namespace input {
namespace {

// The first bytes of an input as read, and whether more follow them.
struct Window {
  std::string_view bytes;
  bool more = false;
};

Window raw_window(InputStream& input) {
  const auto raw = input.look_ahead(kSniffWindow);
  const std::size_t size = raw.size() < kSniffWindow ? raw.size() : kSniffWindow;
  const bool more = raw.size() > size || !input.ended_in_look_ahead();
  return {{reinterpret_cast<const char*>(raw.data()), size}, more};
}

// The raw bytes that make the first kSniffWindow translated bytes of a text input. The bytes
// translation drops or stops at are ASCII, and ASCII bytes never join a character in any code
// looked for, so the raw bytes tell what the translated ones would.
Window text_window(InputStream& input) {
  constexpr unsigned char kCR = 0x0D, kLF = 0x0A, kCtrlZ = 0x1A;
  // Dropping CR before LF at most halves the bytes, so twice the window always covers it.
  const auto raw = input.look_ahead(2 * kSniffWindow);
  const unsigned char* const bytes = raw.data();
  // The next CR, and on a pipe the next Ctrl-Z: the only bytes translation changes.
  const auto next_of = [&](unsigned char c, std::size_t from) {
    const void* found = std::memchr(bytes + from, c, raw.size() - from);
    if (found == nullptr) return raw.size();
    return static_cast<std::size_t>(static_cast<const unsigned char*>(found) - bytes);
  };
  std::size_t next_cr = next_of(kCR, 0);
  const std::size_t ctrl_z = input.regular() ? raw.size() : next_of(kCtrlZ, 0);
  std::size_t i = 0;
  std::size_t translated = 0;
  bool stopped = false;  // a pipe's Ctrl-Z ends the input
  while (i < raw.size() && translated < kSniffWindow) {
    // Bytes before the next CR or Ctrl-Z are taken as they are.
    const std::size_t plain = std::min({next_cr, ctrl_z, i + (kSniffWindow - translated)}) - i;
    i += plain;
    translated += plain;
    if (i == raw.size() || translated == kSniffWindow) break;
    if (i == ctrl_z) {
      stopped = true;
      break;
    }
    // A CR: before LF the LF stands for both, else it is a byte of its own.
    if (i + 1 < raw.size() && bytes[i + 1] == kLF) {
      ++i;
    } else {
      ++translated;
      ++i;
    }
    next_cr = next_of(kCR, i);
  }
  // Whether translated bytes follow the window: buffered ones other than a disk file's final
  // Ctrl-Z or a pipe's ending Ctrl-Z, or any not yet read.
  const std::size_t rest = raw.size() - i;
  const bool final_ctrl_z =
      rest == 1 && raw[i] == kCtrlZ && input.regular() && input.ended_in_look_ahead();
  if (rest > 0 && raw[i] == kCtrlZ && !input.regular()) stopped = true;
  const bool more =
      !stopped && ((rest > 0 && !final_ctrl_z) || (rest == 0 && !input.ended_in_look_ahead()));
  return {{reinterpret_cast<const char*>(raw.data()), i}, more};
}

Window first_window(InputStream& input) {
  return input.raw() ? raw_window(input) : text_window(input);
}

}  // namespace

bool starts_like_utf8(InputStream& input) {
  const Window window = text_window(input);
  return encoding::looks_like_utf8(window.bytes, window.more);
}

encoding::KanjiCode code_as_marked(InputStream& input, encoding::KanjiCode asked) {
  if (asked != encoding::KanjiCode::UTF8 || input.raw()) return asked;
  // Translation changes no byte of a mark.
  constexpr std::size_t kMarkSize = 2;
  const auto start = input.look_ahead(kMarkSize);
  const std::string_view bytes(reinterpret_cast<const char*>(start.data()), start.size());
  return encoding::code_of_mark(bytes).value_or(asked);
}

encoding::KanjiCode detect_input_code(InputStream& input) {
  const Window window = first_window(input);
  if (!input.raw()) {
    if (const auto marked = encoding::code_of_mark(window.bytes)) return *marked;
  }
  return encoding::detect_code(window.bytes, window.more);
}

}  // namespace input
