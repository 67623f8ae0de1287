// Fuzz target: the dump row formatter in both layouts, with the kanji codes each one can see.
//
// Input: one setting byte, then the bytes to dump.
//   byte 0: bit 0 layout (0: two pages a sheet with a kanji column, 1: three pages a sheet);
//           (value >> 1) % 4 kanji code (EUC, SJIS, JIS, UTF-8), normalised as the job's
//           settings are (JIS reads as EUC in the two-page layout)
//
// Rows are formatted one after another by one formatter, as the dump pages do, each after its
// address field. What it checks, for every row:
// - the line buffer holds fewer than 1024 bytes, NUL-terminated; the address field is
//   untouched; the row is 71 bytes (three-page layout) or 76 to 101 bytes (two-page layout), and
//   holds no control byte (0x00-0x1F, 0x7F);
// - the hex cells read back: only the last row has empty cells, only at its end, and the bytes
//   of all rows put together are exactly the input;
// - the ASCII column shows each byte of the row when printable, else a space;
// - the kanji column shows the row's bytes in order, each as itself or a space (always as itself
//   when printable or SJIS half-width kana), plus a space after each EUC half-width kana pair; a
//   pair opened at the last position also shows the next row's first byte, and the next row then
//   starts its kanji column with a space in its place, and only then: otherwise a first byte
//   that opens a pair shows as itself; in UTF-8 it is the reference's column for the row, which
//   cuts the whole input into characters first;
// - the result says whether bytes remain, and the formatter stops at the end of the input.
#include "dump/dump_line.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/kanji.h"
#include "fuzz_check.h"
#include "input/stream.h"
#include "job/settings.h"
#include "page/line_buffer.h"
#include "reference/utf8_kanji_column_reference.h"
#include "support/dump_rows.h"

namespace {

constexpr std::size_t kRowBytes = 16;

bool printable(unsigned char c) {
  return c >= 0x20 && c <= 0x7E;
}

// Whether the kanji column shows `c` as itself when it stands alone.
bool shown_alone(unsigned char c, encoding::KanjiCode code) {
  return printable(c) || (code == encoding::KanjiCode::SJIS && c >= 0xA1 && c <= 0xDF);
}

// Whether `c` and `trail` (or -1 for none) make a pair in `code`.
bool opens_pair(unsigned char c, int trail, encoding::KanjiCode code) {
  const encoding::ByteClass kind = encoding::classify_byte(code, c);
  if ((kind != encoding::PAIR_WIDE && kind != encoding::PAIR_NARROW) || trail < 0) return false;
  return encoding::pair_valid(code, kind, static_cast<unsigned char>(trail));
}

std::string address_field(int pages_per_sheet, std::uint32_t address) {
  char text[16];
  std::snprintf(text, sizeof text, pages_per_sheet == 3 ? "%04X  " : " %06X  ",
                static_cast<unsigned>(address));
  return text;
}

// Checks the kanji column of a row whose bytes are `row`; `next` is the byte after the row, or
// -1. Returns whether the row's last byte formed a pair with `next`.
bool check_kanji_column(std::string_view column, std::string_view row, int next, bool carried_in,
                        encoding::KanjiCode code, const std::string& where) {
  // The source bytes, position by position; a carried trail byte shows as a space.
  std::string source(row);
  if (carried_in) {
    FUZZ_CHECK(!source.empty(), where + ": a carried trail byte but an empty row");
    source[0] = ' ';
  }
  // Drop the space after each EUC half-width kana pair: 0x8E is shown only as a pair's lead.
  std::string shown;
  for (std::size_t j = 0; j < column.size(); ++j) {
    shown += column[j];
    if (code == encoding::KanjiCode::EUC && static_cast<unsigned char>(column[j]) == 0x8E) {
      FUZZ_CHECK(j + 1 < column.size(), where + ": a kana lead without its trail byte");
      shown += column[++j];
      FUZZ_CHECK(j + 1 < column.size() && column[j + 1] == ' ',
                 where + ": no space after a kana pair: " + fuzz::escaped(column));
      ++j;
    }
  }
  const bool crossed = shown.size() == source.size() + 1;
  if (crossed) {
    FUZZ_CHECK(next >= 0 && row.size() == kRowBytes,
               where + ": a pair past the row's last byte with no byte after it");
    source += static_cast<char>(next);
  }
  FUZZ_CHECK(shown.size() == source.size(), where + ": kanji column " + fuzz::escaped(column) +
                                                " for bytes " + fuzz::escaped(row));
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const bool carried = carried_in && k == 0;
    const bool must_show = !carried && shown_alone(static_cast<unsigned char>(source[k]), code);
    FUZZ_CHECK(shown[k] == source[k] || (shown[k] == ' ' && !must_show),
               where + ": kanji column position " + std::to_string(k) + " shows " +
                   fuzz::escaped(shown.substr(k, 1)) + " for " +
                   fuzz::escaped(source.substr(k, 1)));
  }
  // An 8-bit byte reaches the printer only as a character of the code: a half-width kana, or a
  // valid pair shown whole (a printer obeys 80-9F outside one as controls).
  for (std::size_t k = 0; k < shown.size(); ++k) {
    const auto c = static_cast<unsigned char>(shown[k]);
    if (c < 0x80 || shown_alone(c, code)) continue;
    const int trail = k + 1 < shown.size() ? static_cast<unsigned char>(shown[k + 1]) : -1;
    FUZZ_CHECK(opens_pair(c, trail, code),
               where + ": kanji column position " + std::to_string(k) +
                   " sends a byte of no character: " + fuzz::escaped(column));
    ++k;
  }
  // Without a carried trail byte, the row's first byte opens a pair as it would anywhere.
  if (!carried_in && !row.empty()) {
    const int trail = row.size() > 1 ? static_cast<unsigned char>(row[1]) : next;
    if (opens_pair(static_cast<unsigned char>(row[0]), trail, code)) {
      FUZZ_CHECK(shown[0] == row[0],
                 where + ": a pair at the first position is not shown: " + fuzz::escaped(column));
    }
  }
  if (crossed) {
    FUZZ_CHECK(shown[kRowBytes - 1] == row[kRowBytes - 1] && shown[kRowBytes] == source[kRowBytes],
               where + ": a pair at the last position is not shown whole");
  }
  return crossed;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const uint8_t setting = size > 0 ? data[0] : 0;
  if (size > 0) {
    ++data;
    --size;
  }
  const std::string_view input(reinterpret_cast<const char*>(data), size);

  job::JobSettings settings;
  settings.dump_mode = true;
  settings.pages_per_sheet = (setting & 1) != 0 ? 3 : 2;
  settings.kanji_code = static_cast<encoding::KanjiCode>((setting >> 1) % 4);
  job::normalise_settings(settings);
  const int pages_per_sheet = settings.pages_per_sheet;
  const encoding::KanjiCode code = settings.kanji_code;
  dump::RowFormatter formatter(pages_per_sheet == 2, code);
  const bool utf8_column = pages_per_sheet == 2 && code == encoding::KanjiCode::UTF8;
  const std::vector<std::string> utf8_columns =
      utf8_column ? reference::utf8_kanji_columns(input) : std::vector<std::string>{};
  input::InputStream stream;
  stream.attach_memory(input, true, input::InputStream::Mode::RAW);
  page::LineBuffer buffer;

  const std::size_t address_length = pages_per_sheet == 3 ? 6 : 9;
  const std::uint32_t wrap = pages_per_sheet == 3 ? 1u << 16 : 1u << 24;
  std::string read_back;
  std::uint32_t address = 0;
  bool more = true;
  bool carried_in = false;
  for (std::size_t row_number = 0; more; ++row_number) {
    const std::string where = "row " + std::to_string(row_number);
    FUZZ_CHECK(row_number <= size / kRowBytes, where + ": more rows than the input holds");
    const std::string field = address_field(pages_per_sheet, address);
    buffer.assign(field);
    address = (address + kRowBytes) % wrap;
    more = formatter.format_dump_line(stream, buffer);

    FUZZ_CHECK(buffer.length < page::LineBuffer::kSize, where);
    FUZZ_CHECK(buffer.bytes[buffer.length] == 0, where + ": no NUL after the row");
    const std::string_view line = buffer.view();
    FUZZ_CHECK(line.substr(0, address_length) == field, where + ": " + fuzz::escaped(line));
    const std::size_t fixed = address_length + 3 * kRowBytes + 1 + kRowBytes;
    if (pages_per_sheet == 3) {
      FUZZ_CHECK(line.size() == fixed, where + ": " + fuzz::escaped(line));
    } else {
      FUZZ_CHECK(line.size() >= fixed + 2 && line.size() <= 101,
                 where + ": " + fuzz::escaped(line));
    }
    for (const char c : line) {
      const auto byte = static_cast<unsigned char>(c);
      FUZZ_CHECK(byte >= 0x20 && byte != 0x7F, where + ": control byte in " + fuzz::escaped(line));
    }

    // The hex cells.
    const std::optional<support::DumpRow> cells = support::read_dump_row(line);
    FUZZ_CHECK(cells && cells->well_formed,
               where + ": hex cells " + fuzz::escaped(line.substr(address_length, 3 * kRowBytes)));
    const std::string& row = cells->bytes;
    read_back += row;
    FUZZ_CHECK(read_back == input.substr(0, read_back.size()),
               where + " reads back " + fuzz::escaped(row));
    FUZZ_CHECK(more == (read_back.size() < input.size()),
               where + ": the result says " + (more ? "more" : "no more"));
    FUZZ_CHECK(row.size() == kRowBytes || !more, where + ": a short row before the end");

    // The ASCII column.
    FUZZ_CHECK(line[address_length + 3 * kRowBytes] == ' ', where + ": separator");
    const std::string_view ascii = line.substr(address_length + 3 * kRowBytes + 1, kRowBytes);
    for (std::size_t k = 0; k < kRowBytes; ++k) {
      const auto byte = k < row.size() ? static_cast<unsigned char>(row[k]) : ' ';
      FUZZ_CHECK(ascii[k] == (printable(byte) ? static_cast<char>(byte) : ' '),
                 where + ": ASCII column " + fuzz::escaped(ascii));
    }

    // The kanji column. A pair across the row's end carries into the next row's check.
    if (pages_per_sheet == 2) {
      FUZZ_CHECK(line.substr(fixed, 2) == "  ", where + ": separator before the kanji column");
      if (utf8_column) {
        FUZZ_CHECK(line.substr(fixed + 2) == utf8_columns[row_number],
                   where + ": UTF-8 kanji column " + fuzz::escaped(line.substr(fixed + 2)) +
                       ", the reference " + fuzz::escaped(utf8_columns[row_number]));
      } else {
        const int next = more ? static_cast<unsigned char>(input[read_back.size()]) : -1;
        carried_in = check_kanji_column(line.substr(fixed + 2), row, next, carried_in, code, where);
      }
    }
  }
  FUZZ_CHECK(read_back == input, "the rows hold " + std::to_string(read_back.size()) + " of " +
                                     std::to_string(input.size()) + " bytes");
  return 0;
}
