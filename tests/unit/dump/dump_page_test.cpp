// Dump pages: the ruled header at its coordinates, the order of a page's output, and whole dumps
// from the first row to the last sheet.
#include "dump/dump_page.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/title.h"
#include "input/stream.h"
#include "job/driver.h"
#include "job/settings.h"
#include "lips/setup.h"
#include "page/line_buffer.h"
#include "page/page_writer.h"
#include "support/bytes.h"

namespace {

using encoding::KanjiCode;
using support::csi;

constexpr char kDate[] = "Sat Dec 12 15:28:06 2026\n";

constexpr char kHeader3[] =
    "ADDR  +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F  [    ASCII     ]";
constexpr char kHeader2Sjis[] =
    "  ADDR   +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F  [    ASCII     ]  "
    "[  Kanji(SJIS)  ]";
constexpr char kHeader2Euc[] =
    "  ADDR   +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F  [    ASCII     ]  "
    "[  Kanji(EUC)   ]";
constexpr char kHeader2Utf8[] =
    "  ADDR   +0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F  [    ASCII     ]  "
    "[  Kanji(UTF-8) ]";

std::string position(int32_t y, int32_t x) {
  return csi(std::to_string(y) + ";" + std::to_string(x) + "f");
}

std::string segment(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  return position(y1, x1) + csi("{") + position(y2, x2) + csi(";1;;;}");
}

// The pages of a dump in the dump configuration of its layout (A4 landscape, medium font).
page::PageSetup dump_setup(int pages_per_sheet, int32_t first_sheet = 1, int32_t last_sheet = 30000,
                           std::string_view date = kDate, std::string_view title = "stdin") {
  page::PageSetup setup;
  setup.layout = {page::Paper::A4, true, pages_per_sheet};
  setup.first_sheet = first_sheet;
  setup.last_sheet = last_sheet;
  setup.date_stamp = date;
  setup.title = title;
  return setup;
}

// The code a dump's kanji column reads when `asked` is asked for: normalising the settings
// turns JIS into EUC in the two-page layout.
KanjiCode dump_code(int pages_per_sheet, KanjiCode asked) {
  job::JobSettings settings;
  settings.dump_mode = true;
  settings.pages_per_sheet = pages_per_sheet;
  settings.kanji_code = asked;
  job::normalise_settings(settings);
  return settings.kanji_code;
}

// A dump's page writer on a printer stream in memory, the set-up sequence left out.
struct DumpPages {
  DumpPages(int pages_per_sheet, KanjiCode asked, int32_t first_sheet = 1,
            int32_t last_sheet = 30000)
      : code(dump_code(pages_per_sheet, asked)),
        pages(printer.out, dump_setup(pages_per_sheet, first_sheet, last_sheet)) {}

  // Dumps `data`, read as a disk file through `input`.
  void dump(std::string_view data, input::InputStream& input) {
    input.attach_memory(data, true, input::InputStream::Mode::RAW);
    dump::paginate_dump(input, pages, code);
  }
  void dump(std::string_view data) {
    input::InputStream input;
    dump(data, input);
  }

  support::MemoryPrinter printer;
  KanjiCode code;
  page::PageWriter pages;
};

struct HeaderCase {
  const char* name;
  int pages_per_sheet;
  KanjiCode code;  // as asked for; normalising the settings turns JIS into EUC in layout 2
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
    {"Layout2Page1Utf8", 2, KanjiCode::UTF8, 1, kHeader2Utf8, 600, {1616, 7839, 10125}, 12532},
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
  ASSERT_EQ(std::string(c.text).size(), c.pages_per_sheet == 3 ? 71u : 93u);
  DumpPages d(c.pages_per_sheet, c.code);
  page::LineBuffer line;
  dump::draw_dump_header(d.pages, line, c.page, d.code);
  EXPECT_BYTES_EQ(expected_header(c), d.printer.output());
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
  DumpPages d(2, KanjiCode::SJIS);
  d.dump("0123456789abcdef0123456789abcdef01234567");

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
  EXPECT_BYTES_EQ(expected, d.printer.output());
}

// The first and last rows of a page are on lines 2 and 65, in the page's sheet column.
TEST(PaginateDump, FirstAndLastRowsOfAPage) {
  struct RowCase {
    int pages_per_sheet;
    std::size_t size;
    std::string first, last;  // position and address field of the last page's rows
  };
  const RowCase cases[] = {
      {3, 1024, position(1448, 300) + "0000  41", position(18710, 300) + "03F0  41"},
      {2, 2048, position(1448, 14560) + " 000400  41", position(18710, 14560) + " 0007F0  41"},
  };
  for (const RowCase& c : cases) {
    SCOPED_TRACE("layout " + std::to_string(c.pages_per_sheet));
    DumpPages d(c.pages_per_sheet, KanjiCode::SJIS);
    d.dump(std::string(c.size, 'A'));
    EXPECT_NE(d.printer.output().find(c.first), std::string::npos);
    EXPECT_NE(d.printer.output().find(c.last), std::string::npos);
  }
}

// The dump before, through the same input stream, ends on a lead byte in a row's last position;
// the next input's first byte, which could be its trail byte, is shown as the byte it is.
TEST(PaginateDump, StartsEveryInputWithoutACarriedTrail) {
  input::InputStream input;
  DumpPages before(2, KanjiCode::SJIS);
  before.dump("0123456789ABCDE\x82", input);
  DumpPages d(2, KanjiCode::SJIS);
  d.dump("\xA1\x42", input);
  const std::string row = " 000000  " + pad("A1 42 ", 48) + " " + pad(" B", 16) + "  \xA1\x42";
  EXPECT_NE(d.printer.output().find(position(1448, 600) + row + "\x1B"), std::string::npos);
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
  int pages_per_sheet;
  std::size_t size;  // bytes of input
  int32_t first_sheet, last_sheet;
  std::vector<Step> script;
  // In a run, the dump is the second job after one of this many full pages, every sheet
  // printed; 0: the dump is the run's only job.
  int32_t pages_before = 0;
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
    // A dump that ended exactly on a full page leaves nothing to the next job: its pages count
    // from 1 again and its range picks its own sheets.
    {"FromSheet2AfterAFullPageLayout2", 2, 5000, 2, 30000,
     {page_of(3, 0x800, 64), footer(3), page_of(4, 0xC00, 64), footer(4), sheet(),
      page_of(5, 0x1000, 57, 8), footer(5), sheet()},
     1},
    {"OnlySheet2AfterAFullSheetLayout3", 3, 5120, 2, 2,
     {page_of(4, 0xC00, 64), footer(4), page_of(5, 0x1000, 64), footer(5), sheet()},
     3},
    // Four hex digits: the row after FFF0 is 0000 again, on page 65 (sheet 22).
    {"AddressWrapLayout3", 3, 0x10000 + 16, 22, 22,
     {page_of(64, 0xFC00, 64), footer(64), page_of(65, 0, 1), footer(65), sheet()}},
    // Six hex digits: the row after FFFFF0 is 000000 again, on page 16385 (sheet 8193).
    {"AddressWrapLayout2", 2, 0x1000000 + 16, 8192, 8193,
     {page_of(16383, 0xFFF800, 64), footer(16383), page_of(16384, 0xFFFC00, 64), footer(16384),
      sheet(), page_of(16385, 0, 1), footer(16385), sheet()}},
};
// clang-format on

std::string row_of_a(int pages_per_sheet, uint32_t address, int bytes) {
  char field[16];
  std::snprintf(field, sizeof field, pages_per_sheet == 3 ? "%04X  " : " %06X  ", address);
  std::string hex;
  for (int k = 0; k < bytes; ++k) hex += "41 ";
  const std::string text(static_cast<std::size_t>(bytes), 'A');
  std::string row = field + pad(hex, 48) + " " + pad(text, 16);
  if (pages_per_sheet == 2) row += "  " + text;
  return row;
}

// Writes a script through `pages` with the dump header and rows of 'A' bytes.
void write_script(page::PageWriter& pages, int pages_per_sheet, const std::vector<Step>& script) {
  page::LineBuffer line;
  for (const Step& step : script) {
    switch (step.kind) {
      case Step::PAGE:
        for (int r = 0; r < step.rows; ++r) {
          const int bytes = r + 1 == step.rows ? step.last_row_bytes : 16;
          line.assign(row_of_a(pages_per_sheet, step.address + 16u * r, bytes));
          pages.place_line(line, 2 + r, step.page);
          if (r == 0) dump::draw_dump_header(pages, line, step.page, KanjiCode::SJIS);
        }
        break;
      case Step::FOOTER:
        pages.draw_footer(step.page);
        break;
      case Step::SHEET:
        pages.finish_sheet();
        break;
    }
  }
}

std::string expected_dump(const PaginationCase& c) {
  support::MemoryPrinter printer;
  page::PageWriter pages(printer.out, dump_setup(c.pages_per_sheet, c.first_sheet, c.last_sheet));
  write_script(pages, c.pages_per_sheet, c.script);
  return printer.output();
}

// The script of a dump of `count` full pages from page 1.
std::vector<Step> full_pages(int pages_per_sheet, int32_t count) {
  std::vector<Step> script;
  for (int32_t p = 1; p <= count; ++p) {
    script.push_back(page_of(p, 0x400u * static_cast<uint32_t>(p - 1), 64));
    script.push_back(footer(p));
    if (p % pages_per_sheet == 0) script.push_back(sheet());
  }
  if (count % pages_per_sheet != 0) script.push_back(sheet());
  return script;
}

// What a dump job of a run writes (set-up, pages, end of job) for a file named `name`.
std::string expected_job(int pages_per_sheet, int32_t first_sheet, int32_t last_sheet,
                         std::string_view name, const std::vector<Step>& script) {
  constexpr char kRunDate[] = "Thu Jan  1 00:00:00 1970\n";  // SOURCE_DATE_EPOCH=0
  support::MemoryPrinter printer;
  lips::setup_printer(
      {lips::PrinterCode::SJIS, false, lips::FontSize::MEDIUM, lips::PaperFormat::A4_LANDSCAPE, 1},
      printer.out);
  page::PageWriter pages(printer.out,
                         dump_setup(pages_per_sheet, first_sheet, last_sheet, kRunDate, name));
  write_script(pages, pages_per_sheet, script);
  printer.out.end_job();
  return printer.output();
}

class PaginateWholeDump : public ::testing::TestWithParam<PaginationCase> {};

TEST_P(PaginateWholeDump, PagesFootersAndSheets) {
  const PaginationCase& c = GetParam();
  DumpPages d(c.pages_per_sheet, KanjiCode::SJIS, c.first_sheet, c.last_sheet);
  d.dump(std::string(c.size, 'A'));
  EXPECT_BYTES_EQ(expected_dump(c), d.printer.output());
}

// The same dump as a job of a run, with its range given as options after the job before it.
TEST_P(PaginateWholeDump, AsAJobOfARun) {
  const PaginationCase& c = GetParam();
  const std::map<std::string, std::string, std::less<>> files = {
      {"first", std::string(0x400u * static_cast<std::size_t>(c.pages_before), 'A')},
      {"dump", std::string(c.size, 'A')}};
  const std::string layout = "-d" + std::to_string(c.pages_per_sheet);
  const std::string start = "-s" + std::to_string(c.first_sheet);
  const std::string end = "-e" + std::to_string(c.last_sheet);
  std::vector<std::string_view> args = {layout};
  if (c.pages_before > 0) args.push_back("first");
  args.insert(args.end(), {start, end, "dump"});

  std::string out, err;
  lips::Sink out_sink = lips::Sink::to_string(out);
  lips::Sink err_sink = lips::Sink::to_string(err);
  job::RunIO io(out_sink, err_sink);
  io.files = &files;
  io.source_date_epoch = "0";
  ASSERT_EQ(job::run(args, job::Build::SILENT, io), 0) << err;

  std::string expected;
  if (c.pages_before > 0) {
    expected = expected_job(c.pages_per_sheet, 1, 30000, "first",
                            full_pages(c.pages_per_sheet, c.pages_before));
  }
  expected += expected_job(c.pages_per_sheet, c.first_sheet, c.last_sheet, "dump", c.script);
  EXPECT_BYTES_EQ(expected, out);
}

INSTANTIATE_TEST_SUITE_P(Dumps, PaginateWholeDump, ::testing::ValuesIn(kPaginationCases),
                         [](const ::testing::TestParamInfo<PaginationCase>& info) {
                           return info.param.name;
                         });

}  // namespace
