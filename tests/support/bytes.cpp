/*
 * Helpers for byte-exact test comparison. hex_window renders a slice as offset-prefixed lines of
 * 16 hex cells plus a printable-ASCII column. bytes_equal finds the first differing offset and
 * shows both sides through hex_window, starting at the same aligned offset. occurrences counts
 * overlapping matches, and from_hex turns hex text into raw bytes.
 */
#include "support/bytes.h"

#include <algorithm>
#include <cstdio>

namespace support {

std::string hex_window(std::string_view data, std::size_t start, std::size_t count) {
  std::string text;
  char cell[32];
  // Clamps the window to the data, so a start at or past the end produces no lines.
  const std::size_t end = std::min(data.size(), start + count);
  for (std::size_t line = start; line < end; line += 16) {
    std::snprintf(cell, sizeof cell, "  %08zx:", line);
    text += cell;
    std::string ascii;
    for (std::size_t i = line; i < std::min(end, line + 16); ++i) {
      const auto c = static_cast<unsigned char>(data[i]);
      std::snprintf(cell, sizeof cell, " %02X", c);
      text += cell;
      ascii += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : '.';
    }
    // Pads a short final line so its ASCII column lines up: with 5 bytes left, 11 missing cells
    // give 33 spaces.
    text += std::string(3 * (16 - std::min<std::size_t>(16, end - line)), ' ');
    text += "  |" + ascii + "|\n";
  }
  // Makes an empty window visible when one side is shorter than the offset shown.
  if (start >= data.size()) text += "  (end of data)\n";
  return text;
}

::testing::AssertionResult bytes_equal(std::string_view expected, std::string_view actual) {
  if (expected == actual) return ::testing::AssertionSuccess();
  std::size_t offset = 0;
  while (offset < expected.size() && offset < actual.size() && expected[offset] == actual[offset]) {
    ++offset;
  }
  // Starts the window on a 16-byte boundary about two lines before the difference: offset 70 gives
  // (70 - 32) / 16 * 16 = 32, so the 96 bytes shown cover offsets 32 to 127; offsets below 32
  // start at 0.
  const std::size_t from = offset >= 32 ? (offset - 32) / 16 * 16 : 0;
  return ::testing::AssertionFailure()
         << "bytes differ at offset " << offset << " (expected " << expected.size()
         << " bytes, got " << actual.size() << ")\nexpected:\n"
         << hex_window(expected, from, 96) << "actual:\n"
         << hex_window(actual, from, 96);
}

std::size_t occurrences(std::string_view text, std::string_view what) {
  std::size_t n = 0;
  for (std::size_t at = text.find(what); at != std::string_view::npos;
       at = text.find(what, at + 1)) {
    ++n;
  }
  return n;
}

std::string from_hex(std::string_view hex) {
  std::string bytes;
  int high = -1;
  for (const char ch : hex) {
    int value;
    if (ch >= '0' && ch <= '9') {
      value = ch - '0';
    } else if (ch >= 'A' && ch <= 'F') {
      value = ch - 'A' + 10;
    } else if (ch >= 'a' && ch <= 'f') {
      value = ch - 'a' + 10;
    } else {
      // Any non-hex character is skipped, so spaces and line breaks may separate pairs freely.
      continue;
    }
    // Digits pair up in order, and a final unpaired digit adds no byte.
    if (high < 0) {
      high = value;
    } else {
      bytes += static_cast<char>(high * 16 + value);
      high = -1;
    }
  }
  return bytes;
}

}  // namespace support
