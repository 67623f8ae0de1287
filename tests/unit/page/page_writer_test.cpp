// Page placement and sheet finishing: the exact command bytes of lines, footers and sheet marks.
#include "printer/placement.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "printer/setup.h"
#include "support/bytes.h"

namespace {

using namespace std::string_literals;
using support::csi;

const std::string kDate = "Sat Dec 12 15:32:14 2026\n";
const std::string kDateOut = "Sat Dec 12 15:32:14 2026\r\n";

// A job with the default settings (A4, two pages a sheet, MEDIUM) unless `adjust` changes them,
// set up for the title "stdin" and with the set-up bytes dropped.
template <typename Adjust>
void prepare(support::MemoryJob& memory, Adjust adjust) {
  job::Job& job = memory.job;
  job.settings.title = "stdin";
  job.settings.title_width = 5;
  job.settings.date_stamp = kDate;
  adjust(job.settings);
  printer::setup_printer(job.settings, job.out, job.geometry);
  memory.clear();
}

void prepare(support::MemoryJob& memory) {
  prepare(memory, [](job::JobSettings&) {});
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

TEST(Placement, PlaceLinePositions) {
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
    support::MemoryJob memory;
    prepare(memory);
    memory.job.line_buffer.assign("hello");
    printer::place_line(memory.job, c.line_index, c.page);
    EXPECT_BYTES_EQ(at(c.position) + "hello", memory.output());
  }
}

// Every stored byte reaches the printer, a NUL included; a newline goes out as CR LF.
TEST(Placement, PlaceLineWritesTheStoredBytes) {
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
    support::MemoryJob memory;
    prepare(memory);
    memory.job.line_buffer.assign(c.line);
    printer::place_line(memory.job, 0, 1);
    EXPECT_BYTES_EQ(at("900;600") + c.written, memory.output());
  }
}

TEST(Placement, FootersAndSheetOfTheDefaultLayout) {
  struct Case {
    const char* name;
    void (*call)(job::Job&);
    std::string written;
  };
  const Case cases[] = {
      {"draw_footer_1", [](job::Job& job) { printer::draw_footer(job, 1); }, kFooter1},
      {"draw_footer_2", [](job::Job& job) { printer::draw_footer(job, 2); }, kFooter2},
      {"finish_sheet", [](job::Job& job) { printer::finish_sheet(job); }, kLandscapeMark},
      {"finish_page_1", [](job::Job& job) { printer::finish_page(job, 1); }, kFooter1},
      {"finish_page_2", [](job::Job& job) { printer::finish_page(job, 2); },
       kFooter2 + kLandscapeMark},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::MemoryJob memory;
    prepare(memory);
    c.call(memory.job);
    EXPECT_BYTES_EQ(c.written, memory.output());
  }
}

// A page that ends inside a kanji or kana run must not print its date and footer in that set.
TEST(Placement, FooterIsWrittenInTheAlphanumericSetAndTheTextSetComesBack) {
  struct Case {
    const char* name;
    std::string line;  // the last line placed before the footer
    std::string before;
    std::string after;
  };
  const Case cases[] = {
      {"plain", "abc", "", ""},
      {"kanji run left open", "a\x1bn\x30\x21", "\x0f", "\x1bn"},
      {"kanji run closed", "\x1bn\x30\x21\x0fx", "", ""},
      {"kana run left open", "\x0e\xb1", "\x0f", "\x0e"},
      {"kana then kanji", "\x0e\xb1\x0f\x1bn\x30", "\x0f", "\x1bn"},
      {"escape that is no shift", "\x1bn\x30\x1b(", "\x0f", "\x1bn"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::MemoryJob memory;
    prepare(memory);
    memory.job.line_buffer.assign(c.line);
    printer::place_line(memory.job, 0, 1);
    memory.clear();
    printer::draw_footer(memory.job, 1);
    const std::string plain = kFooter1;
    const std::string date_at = at("19260;650");
    const std::size_t split = plain.find(date_at) + date_at.size();
    EXPECT_BYTES_EQ(plain.substr(0, split) + c.before + plain.substr(split) + c.after,
                    memory.output());
  }
  // The set carries over lines without shift codes, and the next job starts in G0 again.
  support::MemoryJob memory;
  prepare(memory);
  memory.job.line_buffer.assign("\x1bn\x30\x21");
  printer::place_line(memory.job, 0, 1);
  memory.job.line_buffer.assign("\x30\x22");
  printer::place_line(memory.job, 1, 1);
  EXPECT_EQ(memory.job.invoked_set, 2);
}

TEST(Placement, SmallFontMovesLinesAndFooter) {
  support::MemoryJob memory;
  prepare(memory, [](job::JobSettings& settings) {
    settings.font_size = job::FontSize::SMALL;
    settings.char_pitch = 85;
  });
  job::Job& job = memory.job;
  job.line_buffer.assign("x");
  printer::place_line(job, 0, 1);
  printer::place_line(job, 1, 1);
  printer::draw_footer(job, 1);
  EXPECT_BYTES_EQ(
      at("700;600") + "x" + at("882;600") + "x" +
          footer("400;450", "18860;14310", "19160;650", "19160;12835", "Page 1 of stdin"),
      memory.output());
}

TEST(Placement, ThreeColumnsPlaceEachPageInItsFrame) {
  support::MemoryJob memory;
  prepare(memory, [](job::JobSettings& settings) { settings.columns = 3; });
  job::Job& job = memory.job;
  job.line_buffer.assign("x");
  printer::place_line(job, 0, 2);
  printer::place_line(job, 0, 3);
  printer::place_line(job, 0, 4);
  printer::draw_footer(job, 3);
  // 19110 + 9380 - 127 * 15 - 200
  EXPECT_BYTES_EQ(
      at("900;9780") + "x" + at("900;19260") + "x" + at("900;300") + "x" +
          footer("400;19110", "18860;28490", "19260;19310", "19260;26385", "Page 3 of stdin"),
      memory.output());
}

// The title is written whole however long; its end keeps its place, so the start may lie left
// of the frame and even left of the sheet.
TEST(Placement, LongTitleStartsLeftOfTheFrame) {
  const std::string title(200, 't');
  support::MemoryJob memory;
  prepare(memory, [&](job::JobSettings& settings) {
    settings.title = title;
    settings.title_width = 200;
  });
  printer::draw_footer(memory.job, 12);
  // 14410 + 13860 - 127 * (11 + 200) - 200
  EXPECT_BYTES_EQ(
      footer("400;14410", "18860;28270", "19260;14610", "19260;1273", "Page 12 of " + title),
      memory.output());

  support::MemoryJob left;
  prepare(left, [&](job::JobSettings& settings) {
    settings.title = title;
    settings.title_width = 200;
  });
  printer::draw_footer(left.job, 1);
  // 450 + 13860 - 127 * (10 + 200) - 200
  EXPECT_BYTES_EQ(
      footer("400;450", "18860;14310", "19260;650", "19260;-12560", "Page 1 of " + title),
      left.output());
}

// The footer is placed by the title's display width, not its byte length.
TEST(Placement, FooterUsesTheTitleDisplayWidth) {
  const std::string title = "\x8e\xb1\x8e\xb2";  // two half-width kana in EUC: 4 bytes, 2 columns
  support::MemoryJob memory;
  prepare(memory, [&](job::JobSettings& settings) {
    settings.kanji_code = job::KanjiCode::EUC;
    settings.title = title;
    settings.title_width = 2;
  });
  printer::draw_footer(memory.job, 1);
  // 450 + 13860 - 127 * (10 + 2) - 200
  EXPECT_BYTES_EQ(
      footer("400;450", "18860;14310", "19260;650", "19260;12586", "Page 1 of " + title),
      memory.output());
}

TEST(Placement, SheetMarkOfEveryLayout) {
  struct Case {
    const char* name;
    job::PaperSize paper;
    bool landscape;
    int32_t columns;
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
      {"a4_landscape_1", job::PaperSize::A4, true, 1, kLandscapeMark},
      {"a4_landscape_2", job::PaperSize::A4, true, 2, kLandscapeMark},
      {"a4_landscape_3", job::PaperSize::A4, true, 3, kLandscapeMark},
      {"a4_portrait", job::PaperSize::A4, false, 1,
       right_pointing("1100", "1200", "13550", "13650", "13750")},
      {"b4_1", job::PaperSize::B4, true, 1, b4},
      {"b4_2", job::PaperSize::B4, true, 2, b4},
      {"b4_2_landscape_off", job::PaperSize::B4, false, 2, b4},
      {"b4_3", job::PaperSize::B4, true, 3,
       right_pointing("1250", "1350", "11550", "11650", "11750")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::MemoryJob memory;
    prepare(memory, [&](job::JobSettings& settings) {
      settings.paper = c.paper;
      settings.landscape = c.landscape;
      settings.columns = c.columns;
    });
    printer::finish_sheet(memory.job);
    EXPECT_BYTES_EQ(c.mark, memory.output());
  }
}

TEST(Placement, PageInRangeCountsSheets) {
  struct Case {
    int32_t columns;
    int32_t start_page;
    int32_t end_page;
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
    job::JobSettings settings;
    settings.columns = c.columns;
    settings.start_page = c.start_page;
    settings.end_page = c.end_page;
    EXPECT_EQ(printer::page_in_range(settings, c.page), c.in_range)
        << "page " << c.page << ", columns " << c.columns << ", sheets " << c.start_page << " to "
        << c.end_page;
  }
}

TEST(Placement, FinishPageFollowsTheRangeAndTheSheetEnd) {
  struct Case {
    const char* name;
    int32_t columns;
    int32_t start_page;
    int32_t end_page;
    int32_t page;
    bool footer;
    bool sheet;
  };
  const Case cases[] = {
      {"out_of_range_last_column", 2, 2, 2, 2, false, false},
      {"out_of_range_first_column", 2, 2, 2, 5, false, false},
      {"in_range_first_column", 2, 2, 2, 3, true, false},
      {"in_range_last_column", 2, 2, 2, 4, true, true},
      {"three_columns_middle", 3, 1, 30000, 2, true, false},
      {"three_columns_last", 3, 1, 30000, 3, true, true},
      {"one_column", 1, 1, 30000, 1, true, true},
      {"one_column_out_of_range", 1, 2, 30000, 1, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    support::MemoryJob memory;
    prepare(memory, [&](job::JobSettings& settings) {
      settings.columns = c.columns;
      settings.start_page = c.start_page;
      settings.end_page = c.end_page;
    });
    support::MemoryJob expected;
    prepare(expected, [&](job::JobSettings& settings) {
      settings.columns = c.columns;
      settings.start_page = c.start_page;
      settings.end_page = c.end_page;
    });
    if (c.footer) printer::draw_footer(expected.job, c.page);
    if (c.sheet) printer::finish_sheet(expected.job);
    printer::finish_page(memory.job, c.page);
    EXPECT_BYTES_EQ(expected.output(), memory.output());
  }
}

}  // namespace
