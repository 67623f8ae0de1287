// Byte-exact comparison for printer streams, and a printer stream that writes into memory.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "lips/sink.h"
#include "lips/stream.h"

namespace support {

// Equal bytes, or a message with the first differing offset and hex dumps of both sides there.
::testing::AssertionResult bytes_equal(std::string_view expected, std::string_view actual);

// A hex dump of up to `count` bytes of `data` from `start`, 16 bytes a line, with offsets.
std::string hex_window(std::string_view data, std::size_t start, std::size_t count);

// Parses "1B 5B 32" (hex pairs, white space ignored) into bytes.
std::string from_hex(std::string_view hex);

// How many times `what` occurs in `text`, overlapping occurrences included.
std::size_t occurrences(std::string_view text, std::string_view what);

// What every job starts and ends with, and the standard build's banner.
inline const std::string kJobStart = "\x1b%@";
inline const std::string kEndJob = "\x1bP0J\x1b\\";
inline const std::string kBanner =
    "\nFolioSet Filter for Canon LASER SHOT (LIPS)  Ver.3.00(Final)  Sep 8 1996\n"
    "                        for OS/2     by FolioSet developers\n";
inline const std::string kSilentBanner =
    "\nFolioSet Filter for Canon LASER SHOT (LIPS)  Ver.3.00(Final)  Sep 8 1996\n"
    "                                      Silent Version    by FolioSet developers\n";

// Printer command bytes for readable expectations.
inline std::string csi(std::string_view text) {
  return "\x1b[" + std::string(text);
}
inline std::string dcs(std::string_view text) {
  return "\x1bP" + std::string(text) + "\x1b\\";
}

// A printer stream that goes to a string.
struct MemoryPrinter {
  MemoryPrinter() = default;
  MemoryPrinter(const MemoryPrinter&) = delete;
  MemoryPrinter& operator=(const MemoryPrinter&) = delete;

  // Every byte written so far.
  const std::string& output() {
    out.flush();
    return bytes;
  }
  // Drops what was written so far.
  void clear() {
    out.flush();
    bytes.clear();
  }

  std::string bytes;
  lips::Sink sink = lips::Sink::to_string(bytes);
  lips::PrinterStream out{sink};
};

}  // namespace support

#define EXPECT_BYTES_EQ(expected, actual) EXPECT_TRUE(::support::bytes_equal((expected), (actual)))
#define ASSERT_BYTES_EQ(expected, actual) ASSERT_TRUE(::support::bytes_equal((expected), (actual)))
