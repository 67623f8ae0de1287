// Dump rows read back from their text: the address field and the hex cells. Header-only and
// without GoogleTest, so that the fuzz targets read rows the same way as the tests.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace support {

// The value of an upper-case hex digit, or -1 for any other byte.
constexpr int hex_digit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

inline constexpr std::size_t kDumpRowCells = 16;

struct DumpRow {
  bool two_pages = false;     // the address field is " %06X  " (else "%04X  ")
  std::uint32_t address = 0;  // of the row's first byte
  std::size_t cells_at = 0;   // where the first hex cell starts
  // The bytes of the cells, from the first up to the first that holds no "HH ".
  std::string bytes;
  // Every cell holds "HH " or "   ", and no filled cell follows an empty one.
  bool well_formed = false;
};

// `text` read as a dump row: an address field of four hex digits (three pages a sheet) or a
// space and six (two pages a sheet), two spaces, and room for 16 cells of three bytes. Anything
// else, such as a header line, is no row.
inline std::optional<DumpRow> read_dump_row(std::string_view text) {
  DumpRow row;
  row.two_pages = !text.empty() && text[0] == ' ';
  const std::size_t start = row.two_pages ? 1 : 0;
  const std::size_t digits = row.two_pages ? 6 : 4;
  row.cells_at = start + digits + 2;
  if (text.size() < row.cells_at + 3 * kDumpRowCells || text.substr(start + digits, 2) != "  ") {
    return std::nullopt;
  }
  for (std::size_t k = start; k < start + digits; ++k) {
    const int digit = hex_digit(text[k]);
    if (digit < 0) return std::nullopt;
    row.address = row.address * 16 + static_cast<std::uint32_t>(digit);
  }
  row.well_formed = true;
  bool empty_seen = false;
  for (std::size_t k = 0; k < kDumpRowCells; ++k) {
    const std::string_view cell = text.substr(row.cells_at + 3 * k, 3);
    if (cell == "   ") {
      empty_seen = true;
      continue;
    }
    const int high = hex_digit(cell[0]), low = hex_digit(cell[1]);
    const bool filled = high >= 0 && low >= 0 && cell[2] == ' ';
    if (!filled || empty_seen) {
      row.well_formed = false;
      break;
    }
    row.bytes += static_cast<char>(16 * high + low);
  }
  return row;
}

}  // namespace support
