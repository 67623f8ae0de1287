// Dump pages: the ruled header at its coordinates, the order of a page's output, and whole dumps
// from the first row to the last sheet.
#include "dump/dump_page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "printer/placement.h"
#include "printer/setup.h"
#include "support/bytes.h"

namespace {

using job::KanjiCode;
using support::csi;

constexpr char kHeader3[] =
    "ADDR  +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F  [    ASCII     ]";
constexpr char kHeader2Sjis[] =
    "  ADDR   +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F  [    ASCII     ]  "
    "[  Kanji(SJIS)  ]";
constexpr char kHeader2Euc[] =
    "  ADDR   +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F  [    ASCII     ]  "
    "[  Kanji(EUC)   ]";

std::string position(int32_t y, int32_t x) {
  return csi(std::to_string(y) + ";" + std::to_string(x) + "f");
}

std::string segment(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return position(y1, x1) + csi("{") + position(y2, x2) + csi(";1;;;}");
}

// A dump job in the dump configuration of its layout, the set-up sequence dropped.
void set_up(support::MemoryJob& memory, int columns, KanjiCode code, int32_t start_page = 1,
            int32_t end_page = 30000) {
  job::JobSettings& settings = memory.job.settings;
  settings.dump_mode = true;
  settings.columns = columns;
  settings.kanji_code = code;
  settings.start_page = start_page;
  settings.end_page = end_page;
  settings.title = "stdin";
  settings.title_width = 5;
  settings.date_stamp = "Sat Dec 12 15:28:06 2026\n";
  printer::setup_printer(settings, memory.out, memory.job.geometry);
  memory.clear();
}

struct HeaderCase {
  const char* name;
  int columns;
  KanjiCode code;  // as asked for; set-up turns JIS into EUC in layout 2
  int32_t page;
  const char* text;
  int32_t x0;  // where the header and the horizontal rules start
  std::vector<int32_t> verticals;
  int32_t rule_end;  // where the horizontal rules end
};

const HeaderCase kHeaderCases[] = {
    {"Layout3Page1", 3, KanjiCode::SJIS, 1, kHeader3, 300, {935, 7158}, 9403},
    {"Layout3Page3", 3, KanjiCode::JIS, 3, kHeader3, 19260, {19895, 26118}, 28363},
    {"Layout2Page1Sjis", 2, KanjiCode::SJIS, 1, kHeader2Sjis, 600, {1616, 7839, 10125}, 12532},
    {"Layout2Page2Euc", 2, KanjiCode::EUC, 2, kHeader2Euc, 14560, {15576, 21799, 24085}, 26492},
    {"Layout2Page3JisShowsEuc", 2, KanjiCode::JIS, 3, kHeader2Euc, 600, {1616, 7839, 10125}, 12532},
};

// The header on line 1, vertical rules from line 1 to below line 66, then one horizontal rule
// at line 1 and at every fourth line after it.
std::string expected_header(const HeaderCase& c) {
  std::string bytes = position(1174, c.x0) + c.text;
  for (const int32_t x : c.verticals) bytes += segment(x, 674, x, 18758);
  for (int32_t m = 0; m < 16; ++m) {
    const int32_t y = 1174 + 1096 * m;
    bytes += segment(c.x0, y, c.rule_end, y);
  }
  return bytes;
}

const HeaderCase& header_case(std::string_view name) {
  for (const HeaderCase& c : kHeaderCases) {
    if (c.name == name) return c;
  }
  throw std::invalid_argument(std::string(name));
}

class DrawDumpHeader : public ::testing::TestWithParam<HeaderCase> {};

TEST_P(DrawDumpHeader, TextAndRulesAtTheirCoordinates) {
  const HeaderCase& c = GetParam();
  ASSERT_EQ(std::string(c.text).size(), c.columns == 3 ? 71u : 93u);
  support::MemoryJob memory;
  set_up(memory, c.columns, c.code);
  dump::draw_dump_header(memory.job, c.page);
  EXPECT_BYTES_EQ(expected_header(c), memory.output());
}

INSTANTIATE_TEST_SUITE_P(Headers, DrawDumpHeader, ::testing::ValuesIn(kHeaderCases),
                         [](const ::testing::TestParamInfo<HeaderCase>& info) {
                           return info.param.name;
                         });

std::string pad(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// A page in full: line 2's row, the header and its rules, lines 3 and 4, the footer and the
// sheet's end, which the last page gets whatever its column.
TEST(PaginateDump, OutputOrderOfAPage) {
  support::MemoryJob memory;
  set_up(memory, 2, KanjiCode::SJIS);
  const std::string input = "0123456789abcdef0123456789abcdef01234567";
  memory.job.input.attach_memory(input, true, job::InputStream::Mode::RAW);
  dump::paginate_dump(memory.job);

  const std::string full_hex = "30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66 ";
  const std::string full_text = "0123456789abcdef";
  const std::string row1 = " 000000  " + full_hex + " " + full_text + "  " + full_text;
  const std::string row2 = " 000010  " + full_hex + " " + full_text + "  " + full_text;
  const std::string row3 =
      " 000020  " + pad("30 31 32 33 34 35 36 37 ", 48) + " " + pad("01234567", 16) + "  01234567";
  const std::string frame_and_footer =
      position(400, 450) + csi("{") + position(18860, 14310) + csi("}") + position(19260, 650) +
      "Sat Dec 12 15:28:06 2026\r\n" + csi("4m") + csi("?25h") + csi("1m") +
      position(19260, 12205) + "Page 1 of stdin" + csi("?25l") + csi("2m") + csi("24m");
  const std::string sheet_end = segment(14270, 200, 14470, 200) + segment(14470, 200, 14370, 300) +
                                segment(14270, 200, 14370, 300) + "\x0C";
  const std::string expected =
      position(1448, 600) + row1 + expected_header(header_case("Layout2Page1Sjis")) +
      position(1722, 600) + row2 + position(1996, 600) + row3 + frame_and_footer + sheet_end;
  EXPECT_BYTES_EQ(expected, memory.output());
}

// The first and last rows of a page are on lines 2 and 65, in the page's sheet column.
TEST(PaginateDump, FirstAndLastRowsOfAPage) {
  struct RowCase {
    int columns;
    std::size_t size;
    std::string first, last;  // position and address field of the last page's rows
  };
  const RowCase cases[] = {
      {3, 1024, position(1448, 300) + "0000  41", position(18710, 300) + "03F0  41"},
      {2, 2048, position(1448, 14560) + " 000400  41", position(18710, 14560) + " 0007F0  41"},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE("layout " + std::to_string(c.columns));
    support::MemoryJob memory;
    set_up(memory, c.columns, KanjiCode::SJIS);
    const std::string input(c.size, 'A');
    memory.job.input.attach_memory(input, true, job::InputStream::Mode::RAW);
    dump::paginate_dump(memory.job);
    EXPECT_NE(memory.output().find(c.first), std::string::npos);
    EXPECT_NE(memory.output().find(c.last), std::string::npos);
  }
}

TEST(PaginateDump, StartsEveryInputWithoutACarriedTrail) {
  support::MemoryJob memory;
  set_up(memory, 2, KanjiCode::SJIS);
  memory.job.trail_carried = true;  // as a previous input could have left it
  const std::string input = "AB";
  memory.job.input.attach_memory(input, true, job::InputStream::Mode::RAW);
  dump::paginate_dump(memory.job);
  const std::string row = " 000000  " + pad("41 42 ", 48) + " " + pad("AB", 16) + "  AB";
  EXPECT_NE(memory.output().find(position(1448, 600) + row + "\x1B"), std::string::npos);
}

// What a whole dump of 'A' bytes writes, as a script of pages, footers and sheet ends. The
// expected bytes come from the placement operations that the dump is built on.
struct Step {
  enum Kind { PAGE, FOOTER, SHEET } kind;
  int32_t page = 0;
  uint32_t address = 0;  // of the page's first row
  int rows = 0;
  int last_row_bytes = 16;
};

Step page_of(int32_t page, uint32_t address, int rows, int last_row_bytes = 16) {
  return {Step::PAGE, page, address, rows, last_row_bytes};
}
Step footer(int32_t page) {
  return {Step::FOOTER, page, 0, 0, 0};
}
Step sheet() {
  return {Step::SHEET, 0, 0, 0, 0};
}

struct PaginationCase {
  const char* name;
  int columns;
  std::size_t size;  // bytes of input
  int32_t start_page, end_page;
  std::vector<Step> script;
};

// clang-format off
const PaginationCase kPaginationCases[] = {
    {"EmptyLayout2", 2, 0, 1, 30000, {page_of(1, 0, 1, 0), footer(1), sheet()}},
    {"EmptyLayout3", 3, 0, 1, 30000, {page_of(1, 0, 1, 0), footer(1), sheet()}},
    {"OnePageLayout2", 2, 1024, 1, 30000, {page_of(1, 0, 64), footer(1), sheet()}},
    {"OnePageLayout3", 3, 1024, 1, 30000, {page_of(1, 0, 64), footer(1), sheet()}},
    {"OneByteOverLayout2", 2, 1025, 1, 30000,
     {page_of(1, 0, 64), footer(1), page_of(2, 0x400, 1, 1), footer(2), sheet()}},
    {"OneByteOverLayout3", 3, 1025, 1, 30000,
     {page_of(1, 0, 64), footer(1), page_of(2, 0x400, 1, 1), footer(2), sheet()}},
    {"OneRowOverLayout2", 2, 1040, 1, 30000,
     {page_of(1, 0, 64), footer(1), page_of(2, 0x400, 1), footer(2), sheet()}},
    // The full sheet is ended by its last page: no second footer and no empty sheet follow.
    {"TwoPagesLayout2", 2, 2048, 1, 30000,
     {page_of(1, 0, 64), footer(1), page_of(2, 0x400, 64), footer(2), sheet()}},
    {"TwoPagesLayout3", 3, 2048, 1, 30000,
     {page_of(1, 0, 64), footer(1), page_of(2, 0x400, 64), footer(2), sheet()}},
    {"ThreePagesLayout2", 2, 3072, 1, 30000,
     {page_of(1, 0, 64), footer(1), page_of(2, 0x400, 64), footer(2), sheet(),
      page_of(3, 0x800, 64), footer(3), sheet()}},
    {"ThreePagesLayout3", 3, 3072, 1, 30000,
     {page_of(1, 0, 64), footer(1), page_of(2, 0x400, 64), footer(2),
      page_of(3, 0x800, 64), footer(3), sheet()}},
    // Pages of sheets before the range are read but not printed; addresses keep counting.
    {"FromSheet2Layout2", 2, 3000, 2, 30000,
     {page_of(3, 0x800, 60, 8), footer(3), sheet()}},
    {"FromSheet2Layout3", 3, 4000, 2, 30000,
     {page_of(4, 0xC00, 58), footer(4), sheet()}},
    {"OnlySheet1Layout2", 2, 2100, 1, 1,
     {page_of(1, 0, 64), footer(1), page_of(2, 0x400, 64), footer(2), sheet()}},
    {"OnlySheet1Layout3", 3, 3100, 1, 1,
     {page_of(1, 0, 64), footer(1), page_of(2, 0x400, 64), footer(2),
      page_of(3, 0x800, 64), footer(3), sheet()}},
    // Four hex digits: the row after FFF0 is 0000 again, on page 65 (sheet 22).
    {"AddressWrapLayout3", 3, 0x10000 + 16, 22, 22,
     {page_of(64, 0xFC00, 64), footer(64), page_of(65, 0, 1), footer(65), sheet()}},
    // Six hex digits: the row after FFFFF0 is 000000 again, on page 16385 (sheet 8193).
    {"AddressWrapLayout2", 2, 0x1000000 + 16, 8192, 8193,
     {page_of(16383, 0xFFF800, 64), footer(16383), page_of(16384, 0xFFFC00, 64), footer(16384),
      sheet(), page_of(16385, 0, 1), footer(16385), sheet()}},
};
// clang-format on

std::string row_of_a(int columns, uint32_t address, int bytes) {
  char field[16];
  std::snprintf(field, sizeof field, columns == 3 ? "%04X  " : " %06X  ", address);
  std::string hex;
  for (int k = 0; k < bytes; ++k) hex += "41 ";
  const std::string text(static_cast<std::size_t>(bytes), 'A');
  std::string row = field + pad(hex, 48) + " " + pad(text, 16);
  if (columns == 2) row += "  " + text;
  return row;
}

std::string expected_dump(const PaginationCase& c) {
  support::MemoryJob memory;
  set_up(memory, c.columns, KanjiCode::SJIS, c.start_page, c.end_page);
  job::Job& job = memory.job;
  for (const Step& step : c.script) {
    switch (step.kind) {
      case Step::PAGE:
        for (int r = 0; r < step.rows; ++r) {
          const int bytes = r + 1 == step.rows ? step.last_row_bytes : 16;
          job.line_buffer.assign(row_of_a(c.columns, step.address + 16u * r, bytes));
          printer::place_line(job, 2 + r, step.page);
          if (r == 0) dump::draw_dump_header(job, step.page);
        }
        break;
      case Step::FOOTER:
        printer::draw_footer(job, step.page);
        break;
      case Step::SHEET:
        printer::finish_sheet(job);
        break;
    }
  }
  return memory.output();
}

class PaginateWholeDump : public ::testing::TestWithParam<PaginationCase> {};

TEST_P(PaginateWholeDump, PagesFootersAndSheets) {
  const PaginationCase& c = GetParam();
  support::MemoryJob memory;
  set_up(memory, c.columns, KanjiCode::SJIS, c.start_page, c.end_page);
  const std::string input(c.size, 'A');
  memory.job.input.attach_memory(input, true, job::InputStream::Mode::RAW);
  dump::paginate_dump(memory.job);
  EXPECT_BYTES_EQ(expected_dump(c), memory.output());
}

INSTANTIATE_TEST_SUITE_P(Dumps, PaginateWholeDump, ::testing::ValuesIn(kPaginationCases),
                         [](const ::testing::TestParamInfo<PaginationCase>& info) {
                           return info.param.name;
                         });

}  // namespace
