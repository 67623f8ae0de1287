// The page writer: the exact command bytes of lines, footers and sheet marks, the page range,
// the end of the last page, and where everything lands on the sheet in every layout.
#include "page/page_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "page/geometry.h"
#include "page/line_buffer.h"
#include "support/bytes.h"

namespace {

using namespace std::string_literals;
using lips::FontSize;
using page::Layout;
using page::Paper;
using support::csi;

const std::string kDate = "Sat Dec 12 15:32:14 2026\n";
const std::string kDateOut = "Sat Dec 12 15:32:14 2026\r\n";

// The default pages (A4 landscape, two a sheet, MEDIUM, every sheet printed) with the title
// "stdin", unless a test changes them.
page::PageSetup default_setup() {
  page::PageSetup setup;
  setup.date_stamp = kDate;
  setup.title = "stdin";
  return setup;
}

// A page writer over a printer stream that goes to memory.
// A line whose form holds the shift codes SI, SO and ESC n: its text, and a shift where each
// stood.
void assign_form(page::LineBuffer& line, std::string_view form) {
  std::string text;
  line.shift_count = 0;
  for (std::size_t i = 0; i < form.size(); ++i) {
    lips::CharSet set;
    if (form[i] == '\x0f') {
      set = lips::CharSet::G0;
    } else if (form[i] == '\x0e') {
      set = lips::CharSet::G1;
    } else if (form.substr(i, 2) == "\x1bn") {
      set = lips::CharSet::G2;
      ++i;
    } else {
      text += form[i];
      continue;
    }
    line.shifts[line.shift_count++] = {static_cast<uint16_t>(text.size()), set};
  }
  const std::size_t shifts = line.shift_count;
  line.assign(text);
  line.shift_count = shifts;
}

struct Pages {
  explicit Pages(const page::PageSetup& setup = default_setup()) : writer(printer.out, setup) {}

  // Places `form` as line `line_index` of `page`.
  void place(const std::string& form, int32_t line_index, int32_t page) {
    page::LineBuffer line;
    assign_form(line, form);
    writer.place_line(line, line_index, page);
  }
  const std::string& output() { return printer.output(); }

  support::MemoryPrinter printer;
  page::PageWriter writer;
};

page::PageSetup with_layout(Paper paper, bool landscape, int32_t pages_per_sheet) {
  page::PageSetup setup = default_setup();
  setup.layout = {paper, landscape, pages_per_sheet};
  return setup;
}

page::PageSetup with_range(int32_t pages_per_sheet, int32_t first_sheet, int32_t last_sheet) {
  page::PageSetup setup = default_setup();
  setup.layout.pages_per_sheet = pages_per_sheet;
  setup.first_sheet = first_sheet;
  setup.last_sheet = last_sheet;
  return setup;
}

// CSI "y;xf" for a position given as its text.
std::string at(const std::string& position) {
  return csi(position + "f");
}

std::string segment(const std::string& from, const std::string& to) {
  return at(from) + csi("{") + at(to) + csi(";1;;;}");
}

// The footer of a page: frame corners, date position and footer position as texts.
std::string footer(const std::string& corner, const std::string& opposite,
                   const std::string& date_at, const std::string& text_at,
                   const std::string& text) {
  return at(corner) + csi("{") + at(opposite) + csi("}") + at(date_at) + kDateOut + csi("4m") +
         csi("?25h") + csi("1m") + at(text_at) + text + csi("?25l") + csi("2m") + csi("24m");
}

const std::string kFooter1 =
    footer("400;450", "18860;14310", "19260;650", "19260;12205", "Page 1 of stdin");
const std::string kFooter2 =
    footer("400;14410", "18860;28270", "19260;14610", "19260;26165", "Page 2 of stdin");
const std::string kLandscapeMark = segment("200;14270", "200;14470") +
                                   segment("200;14470", "300;14370") +
                                   segment("200;14270", "300;14370") + "\f";

TEST(PageWriter, PlaceLinePositions) {
  struct Case {
    int32_t line_index;
    int32_t page;
    std::string position;
  };
  const Case cases[] = {
      {0, 1, "900;600"},
      {1, 1, "1174;600"},
      {65, 2, "18710;14560"},
      {0, 3, "900;600"},  // page 3 is column 0 of sheet 2
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.line_index) + " of page " + std::to_string(c.page));
    Pages pages;
    pages.place("hello", c.line_index, c.page);
    EXPECT_BYTES_EQ(at(c.position) + "hello", pages.output());
  }
}

// Every stored byte reaches the printer, a NUL included; a newline goes out as CR LF.
TEST(PageWriter, PlaceLineWritesTheStoredBytes) {
  struct Case {
    const char* name;
    std::string line;
    std::string written;
  };
  const Case cases[] = {
      {"empty", ""s, ""s},
      {"nul", "a\0b"s, "a\0b"s},
      {"nul_last", "0001: x\0"s, "0001: x\0"s},
      {"newline", "\x82\nc"s, "\x82\r\nc"s},
      {"kanji_shift", "\x1bn\x30\x21\x0f"s, "\x1bn\x30\x21\x0f"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pages pages;
    pages.place(c.line, 0, 1);
    EXPECT_BYTES_EQ(at("900;600") + c.written, pages.output());
  }
}

TEST(PageWriter, FootersAndSheetOfTheDefaultLayout) {
  struct Case {
    const char* name;
    void (*call)(page::PageWriter&);
    std::string written;
  };
  const Case cases[] = {
      {"draw_footer_1", [](page::PageWriter& w) { w.draw_footer(1); }, kFooter1},
      {"draw_footer_2", [](page::PageWriter& w) { w.draw_footer(2); }, kFooter2},
      {"finish_sheet", [](page::PageWriter& w) { w.finish_sheet(); }, kLandscapeMark},
      {"finish_page_1", [](page::PageWriter& w) { w.finish_page(1); }, kFooter1},
      {"finish_page_2", [](page::PageWriter& w) { w.finish_page(2); }, kFooter2 + kLandscapeMark},
      {"draw_segment", [](page::PageWriter& w) { w.draw_segment(100, 200, 300, 400); },
       segment("200;100", "400;300")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pages pages;
    c.call(pages.writer);
    EXPECT_BYTES_EQ(c.written, pages.output());
  }
}

// kFooter1 with `before` written just ahead of the date and `after` at its very end.
std::string footer1_around(const std::string& before, const std::string& after) {
  const std::string date_at = at("19260;650");
  const std::size_t split = kFooter1.find(date_at) + date_at.size();
  return kFooter1.substr(0, split) + before + kFooter1.substr(split) + after;
}

// A page that ends inside a kanji or kana run must not print its date and footer in that set.
TEST(PageWriter, FooterIsWrittenInTheAlphanumericSetAndTheTextSetComesBack) {
  struct Case {
    const char* name;
    std::string line;  // the last line placed before the footer, with its shift codes
    std::string before;
    std::string after;
  };
  const Case cases[] = {
      {"plain", "abc", "", ""},
      {"kanji run left open", "a\x1bn\x30\x21", "\x0f", "\x1bn"},
      {"kanji run closed", "\x1bn\x30\x21\x0fx", "", ""},
      {"kana run left open", "\x0e\xb1", "\x0f", "\x0e"},
      {"kana then kanji", "\x0e\xb1\x0f\x1bn\x30", "\x0f", "\x1bn"},
      {"shift after the last character", "\x30\x21\x1bn", "\x0f", "\x1bn"},
      {"geta mark outside a run", "a\x1bn\x22\x2e\x0f", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pages pages;
    pages.place(c.line, 0, 1);
    EXPECT_BYTES_EQ(at("900;600") + c.line, pages.output()) << "the line with its shift codes";
    pages.printer.clear();
    pages.writer.draw_footer(1);
    EXPECT_BYTES_EQ(footer1_around(c.before, c.after), pages.output());
  }
}

// The set carries over lines without shift codes and over footers; a new writer, for the next
// job, starts in G0 again.
TEST(PageWriter, InvokedSetLastsUntilTheTextShiftsAgain) {
  Pages pages;
  pages.place("\x1bn\x30\x21", 0, 1);
  pages.place("\x30\x22", 1, 1);
  pages.printer.clear();
  pages.writer.draw_footer(1);
  EXPECT_BYTES_EQ(footer1_around("\x0f", "\x1bn"), pages.output());

  pages.printer.clear();
  pages.writer.draw_footer(1);
  EXPECT_BYTES_EQ(footer1_around("\x0f", "\x1bn"), pages.output()) << "a second footer";

  pages.place("\x30\x23\x0f", 0, 2);
  pages.printer.clear();
  pages.writer.draw_footer(1);
  EXPECT_BYTES_EQ(kFooter1, pages.output()) << "after SI";

  Pages next;
  next.writer.draw_footer(1);
  EXPECT_BYTES_EQ(kFooter1, next.output()) << "a new job";
}

TEST(PageWriter, SmallFontMovesLinesAndFooter) {
  page::PageSetup setup = default_setup();
  setup.font = FontSize::SMALL;
  Pages pages(setup);
  pages.place("x", 0, 1);
  pages.place("x", 1, 1);
  pages.writer.draw_footer(1);
  EXPECT_BYTES_EQ(
      at("700;600") + "x" + at("882;600") + "x" +
          footer("400;450", "18860;14310", "19160;650", "19160;12835", "Page 1 of stdin"),
      pages.output());
}

TEST(PageWriter, ThreeColumnsPlaceEachPageInItsFrame) {
  Pages pages(with_layout(Paper::A4, true, 3));
  pages.place("x", 0, 2);
  pages.place("x", 0, 3);
  pages.place("x", 0, 4);
  pages.writer.draw_footer(3);
  // 19110 + 9380 - 127 * 15 - 200
  EXPECT_BYTES_EQ(
      at("900;9780") + "x" + at("900;19260") + "x" + at("900;300") + "x" +
          footer("400;19110", "18860;28490", "19260;19310", "19260;26385", "Page 3 of stdin"),
      pages.output());
  EXPECT_EQ(pages.writer.frame_left(1), 150);
  EXPECT_EQ(pages.writer.frame_left(5), 9630);
  EXPECT_EQ(pages.writer.frame_left(9), 19110);
}

// A title too long for the room left of the date is cut after whole characters and ends in
// "..."; the room shrinks as the page number grows, so the cut is made for each page. In the
// default layout the footer has 105 columns: 26 go to the date and the gap after it.
TEST(PageWriter, LongTitleIsCutToTheRoomOfEachPage) {
  struct Case {
    const char* name;
    encoding::KanjiCode code;
    std::string title;
    int32_t page;
    std::string text_at;  // where "Page N of" starts
    std::string text;     // the footer as written
  };
  const std::string t69(69, 't');
  std::string kanji = "x";  // 1 + 5 kanji: 11 columns
  for (int i = 0; i < 5; ++i) kanji += "\x93\xfa";
  const std::string run = "\x1b$B\x30\x21\x30\x22\x30\x23\x1b(B";  // 3 JIS kanji: 6 columns
  const Case cases[] = {
      // 450 + 13860 - 127 * (10 + 69) - 200
      {"fits exactly on page 9", encoding::KanjiCode::SJIS, t69, 9, "19260;4077",
       "Page 9 of " + t69},
      // 14410 + 13860 - 127 * (11 + 65 + 3) - 200
      {"one column over on page 10", encoding::KanjiCode::SJIS, t69, 10, "19260;18037",
       "Page 10 of " + std::string(65, 't') + "..."},
      {"far too long", encoding::KanjiCode::SJIS, std::string(200, 't'), 12, "19260;18037",
       "Page 12 of " + std::string(65, 't') + "..."},
      // 59 + 11 columns: a third kanji would end at 66, past the 65 that leave room for "...".
      // 14410 + 13860 - 127 * (11 + 64 + 3) - 200
      {"kanji at the cut", encoding::KanjiCode::SJIS, std::string(59, 't') + kanji, 10,
       "19260;18164", "Page 10 of " + std::string(59, 't') + "x\x93\xfa\x93\xfa..."},
      // 63 + 6 columns; on page 10 the run is cut after its first kanji and closed.
      {"jis run fits on page 9", encoding::KanjiCode::JIS, std::string(63, 't') + run, 9,
       "19260;4077", "Page 9 of " + std::string(63, 't') + "\x1bn\x30\x21\x30\x22\x30\x23\x0f"},
      {"jis run cut inside on page 10", encoding::KanjiCode::JIS, std::string(63, 't') + run, 10,
       "19260;18037", "Page 10 of " + std::string(63, 't') + "\x1bn\x30\x21\x0f..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page::PageSetup setup = default_setup();
    setup.title = c.title;
    setup.code = c.code;
    Pages pages(setup);
    pages.writer.draw_footer(c.page);
    const bool left = c.page % 2 == 1;
    EXPECT_BYTES_EQ(footer(left ? "400;450" : "400;14410", left ? "18860;14310" : "18860;28270",
                           left ? "19260;650" : "19260;14610", c.text_at, c.text),
                    pages.output());
  }
}

// The footer is placed by the title's display width, not its byte length.
TEST(PageWriter, FooterUsesTheTitleDisplayWidth) {
  const std::string title = "\x8e\xb1\x8e\xb2";  // two half-width kana in EUC: 4 bytes, 2 columns
  page::PageSetup setup = default_setup();
  setup.title = title;
  setup.code = encoding::KanjiCode::EUC;
  Pages pages(setup);
  pages.writer.draw_footer(1);
  // 450 + 13860 - 127 * (10 + 2) - 200
  EXPECT_BYTES_EQ(
      footer("400;450", "18860;14310", "19260;650", "19260;12586", "Page 1 of " + title),
      pages.output());
}

// The title reaches the printer in its printer form, and a text run left open around it still
// comes back after the footer.
TEST(PageWriter, FooterWritesThePrinterFormOfTheTitle) {
  struct Case {
    const char* name;
    encoding::KanjiCode code;
    std::string title;
    std::string text_at;
    std::string text;
  };
  const Case cases[] = {
      // 450 + 13860 - 127 * (10 + 4) - 200
      {"jis run left open", encoding::KanjiCode::JIS, "\x1b$B\x30\x21\x30\x22", "19260;12332",
       "Page 1 of \x1bn\x30\x21\x30\x22\x0f"},
      {"control bytes", encoding::KanjiCode::SJIS, "a\x1b[1p\x0e", "19260;11824",
       "Page 1 of a^[[1p^N"},
      {"lead byte at the end", encoding::KanjiCode::EUC, "ab\xb0", "19260;12332",
       "Page 1 of ab\xa2\xae"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    page::PageSetup setup = default_setup();
    setup.title = c.title;
    setup.code = c.code;
    Pages pages(setup);
    pages.place("\x1bn\x30\x21", 0, 1);
    pages.printer.clear();
    pages.writer.draw_footer(1);
    const std::string date_at = at("19260;650");
    const std::string expected =
        footer("400;450", "18860;14310", "19260;650", c.text_at, c.text) + "\x1bn";
    const std::size_t split = expected.find(date_at) + date_at.size();
    EXPECT_BYTES_EQ(expected.substr(0, split) + "\x0f" + expected.substr(split), pages.output());
  }
}

TEST(PageWriter, SheetMarkOfEveryLayout) {
  struct Case {
    const char* name;
    Paper paper;
    bool landscape;
    int32_t pages_per_sheet;
    std::string mark;
  };
  const auto right_pointing = [](const std::string& x, const std::string& tip_x,
                                 const std::string& top, const std::string& middle,
                                 const std::string& bottom) {
    return segment(top + ";" + x, bottom + ";" + x) + segment(top + ";" + x, middle + ";" + tip_x) +
           segment(bottom + ";" + x, middle + ";" + tip_x) + "\f";
  };
  const std::string b4 = right_pointing("1400", "1500", "11550", "11650", "11750");
  const Case cases[] = {
      {"a4_landscape_1", Paper::A4, true, 1, kLandscapeMark},
      {"a4_landscape_2", Paper::A4, true, 2, kLandscapeMark},
      {"a4_landscape_3", Paper::A4, true, 3, kLandscapeMark},
      {"a4_portrait", Paper::A4, false, 1,
       right_pointing("1100", "1200", "13550", "13650", "13750")},
      {"b4_1", Paper::B4, true, 1, b4},
      {"b4_2", Paper::B4, true, 2, b4},
      {"b4_2_landscape_off", Paper::B4, false, 2, b4},
      {"b4_3", Paper::B4, true, 3, right_pointing("1250", "1350", "11550", "11650", "11750")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Pages pages(with_layout(c.paper, c.landscape, c.pages_per_sheet));
    pages.writer.finish_sheet();
    EXPECT_BYTES_EQ(c.mark, pages.output());
  }
}

TEST(PageWriter, PageInRangeCountsSheets) {
  struct Case {
    int32_t pages_per_sheet;
    int32_t first_sheet;
    int32_t last_sheet;
    int32_t page;
    bool in_range;
  };
  // clang-format off
  const Case cases[] = {
      {2, 2, 2, 2, false}, {2, 2, 2, 3, true},  {2, 2, 2, 4, true},  {2, 2, 2, 5, false},
      {3, 2, 2, 3, false}, {3, 2, 2, 4, true},  {3, 2, 2, 6, true},  {3, 2, 2, 7, false},
      {1, 3, 4, 2, false}, {1, 3, 4, 3, true},  {1, 3, 4, 4, true},  {1, 3, 4, 5, false},
      {2, 1, 30000, 1, true}, {2, 1, 30000, 60000, true}, {2, 1, 30000, 60001, false},
      {3, 1, 30000, INT32_MAX, false},
  };  // clang-format on

  for (const Case& c : cases) {
    Pages pages(with_range(c.pages_per_sheet, c.first_sheet, c.last_sheet));
    EXPECT_EQ(pages.writer.page_in_range(c.page), c.in_range)
        << "page " << c.page << ", pages a sheet " << c.pages_per_sheet << ", sheets "
        << c.first_sheet << " to " << c.last_sheet;
  }
}

// What finish_page or finish_last_page should have written: the page's footer, the sheet's end.
struct Ending {
  const char* name;
  int32_t pages_per_sheet;
  int32_t first_sheet;
  int32_t last_sheet;
  int32_t page;
  bool footer;
  bool sheet;
};

std::string expected_ending(const Ending& c) {
  Pages expected(with_range(c.pages_per_sheet, c.first_sheet, c.last_sheet));
  if (c.footer) expected.writer.draw_footer(c.page);
  if (c.sheet) expected.writer.finish_sheet();
  return expected.output();
}

TEST(PageWriter, FinishPageFollowsTheRangeAndTheSheetEnd) {
  const Ending cases[] = {
      {"out_of_range_last_column", 2, 2, 2, 2, false, false},
      {"out_of_range_first_column", 2, 2, 2, 5, false, false},
      {"in_range_first_column", 2, 2, 2, 3, true, false},
      {"in_range_last_column", 2, 2, 2, 4, true, true},
      {"three_columns_middle", 3, 1, 30000, 2, true, false},
      {"three_columns_last", 3, 1, 30000, 3, true, true},
      {"one_column", 1, 1, 30000, 1, true, true},
      {"one_column_out_of_range", 1, 2, 30000, 1, false, false},
  };
  for (const Ending& c : cases) {
    SCOPED_TRACE(c.name);
    Pages pages(with_range(c.pages_per_sheet, c.first_sheet, c.last_sheet));
    pages.writer.finish_page(c.page);
    EXPECT_BYTES_EQ(expected_ending(c), pages.output());
  }
}

// The end of the input: a page with lines gets its footer and ends its sheet in any column; an
// empty page ends the sheet only when earlier pages of that sheet were printed on it.
TEST(PageWriter, FinishLastPage) {
  struct Case {
    Ending ending;
    bool has_lines;
  };
  const Case cases[] = {
      {{"lines_first_of_two", 2, 1, 30000, 1, true, true}, true},
      {{"lines_second_of_two", 2, 1, 30000, 2, true, true}, true},
      {{"lines_first_of_three", 3, 1, 30000, 4, true, true}, true},
      {{"lines_second_of_three", 3, 1, 30000, 5, true, true}, true},
      {{"lines_third_of_three", 3, 1, 30000, 6, true, true}, true},
      {{"lines_one_column", 1, 1, 30000, 7, true, true}, true},
      {{"lines_before_the_range", 2, 2, 3, 2, false, false}, true},
      {{"lines_after_the_range", 2, 2, 3, 7, false, false}, true},
      {{"lines_in_the_range", 2, 2, 3, 5, true, true}, true},
      {{"empty_one_column", 1, 1, 30000, 2, false, false}, false},
      {{"empty_first_page", 2, 1, 30000, 1, false, false}, false},
      {{"empty_first_of_two", 2, 1, 30000, 3, false, false}, false},
      {{"empty_second_of_two", 2, 1, 30000, 2, false, true}, false},
      {{"empty_first_of_three", 3, 1, 30000, 4, false, false}, false},
      {{"empty_second_of_three", 3, 1, 30000, 5, false, true}, false},
      {{"empty_third_of_three", 3, 1, 30000, 3, false, true}, false},
      {{"empty_second_before_the_range", 2, 2, 3, 2, false, false}, false},
      {{"empty_second_in_the_range", 2, 2, 3, 4, false, true}, false},
      {{"empty_third_after_the_range", 3, 1, 1, 6, false, false}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ending.name);
    Pages pages(with_range(c.ending.pages_per_sheet, c.ending.first_sheet, c.ending.last_sheet));
    pages.writer.finish_last_page(c.ending.page, c.has_lines);
    EXPECT_BYTES_EQ(expected_ending(c.ending), pages.output());
  }
}

// The observer hears of each sheet ended in the range, counted from 1 as it ends, and leaves
// the printer stream as it is without one.
TEST(PageWriter, SheetObserverCountsTheSheetsEndedInTheRange) {
  struct Recorder final : page::SheetObserver {
    void sheet_finished(int32_t sheets) override {
      heard.push_back({sheets, printer->output().size()});
    }
    struct Heard {
      int32_t sheets;
      std::size_t at;  // bytes written when it was heard
      bool operator==(const Heard&) const = default;
    };
    std::vector<Heard> heard;
    support::MemoryPrinter* printer = nullptr;
  } recorder;
  page::PageSetup observed = with_range(2, 2, 3);
  observed.sheets = &recorder;
  Pages pages(observed);
  recorder.printer = &pages.printer;
  Pages plain(with_range(2, 2, 3));
  std::vector<Recorder::Heard> expected;
  for (int32_t page = 1; page <= 7; ++page) {
    pages.writer.finish_page(page);
    plain.writer.finish_page(page);
    // Pages 4 and 6 end sheets 2 and 3, the range; page 2 ends sheet 1, outside it.
    if (page == 4 || page == 6) {
      expected.push_back({static_cast<int32_t>(expected.size() + 1), plain.output().size()});
    }
  }
  pages.writer.finish_last_page(8, true);
  plain.writer.finish_last_page(8, true);
  EXPECT_EQ(recorder.heard, expected);
  EXPECT_BYTES_EQ(plain.output(), pages.output());
}

// The positions (y, x) of every CSI "y;xf" in `bytes`.
struct Point {
  int64_t y;
  int64_t x;
};

std::vector<Point> positions(const std::string& bytes) {
  std::vector<Point> points;
  for (std::size_t i = bytes.find("\x1b["); i != std::string::npos;
       i = bytes.find("\x1b[", i + 2)) {
    const char* start = bytes.c_str() + i + 2;
    char* end = nullptr;
    const long long y = std::strtoll(start, &end, 10);
    if (end == start || *end != ';') continue;
    const char* x_start = end + 1;
    const long long x = std::strtoll(x_start, &end, 10);
    if (end == x_start || *end != 'f') continue;
    points.push_back({y, x});
  }
  return points;
}

struct Sheet {
  int64_t width;   // 0.01 mm
  int64_t height;  // 0.01 mm
};

Sheet sheet_of(const Layout& layout) {
  switch (page::paper_format(layout)) {
    case lips::PaperFormat::A4_LANDSCAPE:
      return {29700, 21000};
    case lips::PaperFormat::A4_PORTRAIT:
      return {21000, 29700};
    case lips::PaperFormat::B4_LANDSCAPE:
      return {36400, 25700};
  }
  return {0, 0};
}

constexpr Layout kLayouts[] = {
    {Paper::A4, true, 1}, {Paper::A4, true, 2}, {Paper::A4, true, 3}, {Paper::A4, false, 1},
    {Paper::B4, true, 1}, {Paper::B4, true, 2}, {Paper::B4, true, 3},
};
constexpr FontSize kSizes[] = {FontSize::MEDIUM, FontSize::LARGE, FontSize::SMALL};

std::string describe(const Layout& layout, FontSize size) {
  return std::string(layout.paper == Paper::A4 ? "A4" : "B4") +
         (layout.landscape ? " landscape" : " portrait") + " pages a sheet " +
         std::to_string(layout.pages_per_sheet) + " size " + std::to_string(static_cast<int>(size));
}

// In every layout and font, each page's first and last lines start inside its frame, a line's
// glyphs stay below the frame's top, and the footer sits below the frame on the sheet, the date
// left of "Page N of TITLE".
TEST(PageWriter, TextAndFooterLandInsideTheirFrames) {
  for (const Layout& layout : kLayouts) {
    for (const FontSize size : kSizes) {
      SCOPED_TRACE(describe(layout, size));
      page::PageSetup setup = default_setup();
      setup.layout = layout;
      setup.font = size;
      const Sheet sheet = sheet_of(layout);
      for (int32_t page = 1; page <= layout.pages_per_sheet; ++page) {
        Pages pages(setup);
        const page::PageGeometry& g = pages.writer.geometry();
        const int64_t left = pages.writer.frame_left(page);
        const int64_t right = left + g.frame_width;
        const int64_t top = g.top_margin;
        const int64_t bottom = top + g.frame_height;
        pages.place("x", 0, page);
        pages.place("x", g.lines_per_page - 1, page);
        pages.writer.draw_footer(page);
        const std::vector<Point> p = positions(pages.output());
        ASSERT_EQ(p.size(), 6u);  // two lines, two frame corners, date, page text
        for (const Point& line : {p[0], p[1]}) {
          EXPECT_EQ(line.x, left + page::kTextIndent);
          EXPECT_GE(line.y - g.line_pitch, top) << "a line's glyphs reach above the frame";
          EXPECT_LE(line.y, bottom);
        }
        EXPECT_EQ(p[2].y, top);
        EXPECT_EQ(p[2].x, left);
        EXPECT_EQ(p[3].y, bottom);
        EXPECT_EQ(p[3].x, right);
        const Point date = p[4];
        const Point text = p[5];
        EXPECT_EQ(date.y, text.y);
        EXPECT_GE(date.y - g.line_pitch, bottom) << "the footer runs into the frame";
        EXPECT_LE(date.y, sheet.height);
        EXPECT_GT(date.x, left);
        // "Sat Dec 12 15:32:14 2026" is 24 columns.
        EXPECT_LT(date.x + 24 * g.char_pitch, text.x);
        const int64_t text_width = int64_t{g.char_pitch} * (10 + 5);  // "Page N of stdin"
        EXPECT_LT(text.x + text_width, right);
        EXPECT_LE(right, sheet.width);
      }
    }
  }
}

// The printed text of the footer in `bytes`: from "Page" to the end of the underlined run.
std::string footer_text(const std::string& bytes) {
  const std::size_t start = bytes.find("Page ");
  return bytes.substr(start, bytes.find("\x1b[?25l", start) - start);
}

// In every layout and font, for page numbers of one to five digits, a very long title leaves
// the whole footer inside its frame, starting right of the date's end and the two columns
// after it, and the cut wastes less than a wide character of the room.
TEST(PageWriter, LongTitleFooterStaysInsideItsFrame) {
  std::string kanji = "x";  // the cut falls inside a kanji, or between two, by the page
  for (int i = 0; i < 500; ++i) kanji += "\x93\xfa";
  std::string run = "a\x1b$B";
  for (int i = 0; i < 500; ++i) run += "\x30\x21";
  const struct {
    encoding::KanjiCode code;
    std::string title;
  } titles[] = {
      {encoding::KanjiCode::SJIS, std::string(1000, 't')},
      {encoding::KanjiCode::SJIS, kanji},
      {encoding::KanjiCode::EUC, std::string(500, '\x01')},  // carets
      {encoding::KanjiCode::JIS, run},
  };
  for (const Layout& layout : kLayouts) {
    for (const FontSize size : kSizes) {
      for (const auto& title : titles) {
        for (const int32_t page : {1, 2, 3, 9, 10, 11, 99, 100, 101, 99998, 99999, 100000}) {
          SCOPED_TRACE(describe(layout, size) + " page " + std::to_string(page) + " title " +
                       title.title.substr(0, 2));
          page::PageSetup setup = default_setup();
          setup.layout = layout;
          setup.font = size;
          setup.title = title.title;
          setup.code = title.code;
          Pages pages(setup);
          pages.writer.draw_footer(page);
          const page::PageGeometry& g = pages.writer.geometry();
          const int64_t left = pages.writer.frame_left(page);
          const std::vector<Point> p = positions(pages.output());
          ASSERT_EQ(p.size(), 4u);  // two frame corners, date, page text
          const Point date = p[2];
          const Point text = p[3];
          // Each title's characters take as many columns as bytes once the shift codes go.
          std::string printed = footer_text(pages.output());
          std::erase(printed, '\x0f');
          for (std::size_t at; (at = printed.find("\x1bn")) != std::string::npos;) {
            printed.erase(at, 2);
          }
          ASSERT_TRUE(printed.ends_with("...")) << printed;
          const int64_t date_end = date.x + 24 * g.char_pitch;
          EXPECT_GE(text.x, date_end + 2 * g.char_pitch) << "the footer runs into the date";
          EXPECT_LT(text.x, date_end + 4 * g.char_pitch) << "the cut leaves room unused";
          EXPECT_GE(date.x, left);
          EXPECT_LE(text.x + g.char_pitch * static_cast<int64_t>(printed.size()),
                    left + g.frame_width);
        }
      }
    }
  }
}

// The sheet mark lies on the sheet and clear of every frame.
TEST(PageWriter, SheetMarkLiesOnTheSheetOutsideTheFrames) {
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(describe(layout, FontSize::MEDIUM));
    page::PageSetup setup = default_setup();
    setup.layout = layout;
    Pages pages(setup);
    pages.writer.finish_sheet();
    const std::vector<Point> p = positions(pages.output());
    ASSERT_FALSE(p.empty());
    const Sheet sheet = sheet_of(layout);
    int64_t min_x = INT64_MAX, max_x = INT64_MIN, min_y = INT64_MAX, max_y = INT64_MIN;
    for (const Point& point : p) {
      min_x = std::min(min_x, point.x);
      max_x = std::max(max_x, point.x);
      min_y = std::min(min_y, point.y);
      max_y = std::max(max_y, point.y);
    }
    EXPECT_GE(min_x, 0);
    EXPECT_GE(min_y, 0);
    EXPECT_LE(max_x, sheet.width);
    EXPECT_LE(max_y, sheet.height);
    const page::PageGeometry& g = pages.writer.geometry();
    for (int32_t page = 1; page <= layout.pages_per_sheet; ++page) {
      const int64_t left = pages.writer.frame_left(page);
      const bool apart = max_x < left || min_x > left + g.frame_width || max_y < g.top_margin ||
                         min_y > g.top_margin + g.frame_height;
      EXPECT_TRUE(apart) << "the mark touches the frame of page " << page;
    }
  }
}

}  // namespace
