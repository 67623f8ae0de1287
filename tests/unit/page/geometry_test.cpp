// Page geometry: every layout's frames lie on its sheet and apart, every line grid fits its frame
// and fills it, and the advance the grid counts with is the advance of the font the set-up picks.
#include "page/geometry.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "lips/setup.h"
#include "page/page_writer.h"
#include "support/bytes.h"

namespace {

using lips::FontSize;
using lips::PaperFormat;
using page::Layout;
using page::Paper;

constexpr FontSize kSizes[] = {FontSize::MEDIUM, FontSize::LARGE, FontSize::SMALL};

// Every layout the options can choose; B4 ignores the landscape flag.
constexpr Layout kLayouts[] = {
    {Paper::A4, true, 1},  {Paper::A4, true, 2},  {Paper::A4, true, 3}, {Paper::A4, false, 1},
    {Paper::B4, true, 1},  {Paper::B4, true, 2},  {Paper::B4, true, 3}, {Paper::B4, false, 1},
    {Paper::B4, false, 2}, {Paper::B4, false, 3},
};

std::string describe(const Layout& layout, FontSize size) {
  return std::string(layout.paper == Paper::A4 ? "A4" : "B4") +
         (layout.landscape ? " landscape" : " portrait") + " pages_per_sheet " +
         std::to_string(layout.pages_per_sheet) + " size " + std::to_string(static_cast<int>(size));
}

struct Sheet {
  int32_t width;   // 0.01 mm
  int32_t height;  // 0.01 mm
};

Sheet sheet_of(PaperFormat format) {
  switch (format) {
    case PaperFormat::A4_LANDSCAPE:
      return {29700, 21000};
    case PaperFormat::A4_PORTRAIT:
      return {21000, 29700};
    case PaperFormat::B4_LANDSCAPE:
      return {36400, 25700};
  }
  return {0, 0};
}

// The frames of every layout in every font lie on the sheet of the layout's page format, apart
// from each other, left to right.
void expect_frames_on_the_sheet(const Layout& layout) {
  const Sheet sheet = sheet_of(page::paper_format(layout));
  for (const FontSize size : kSizes) {
    SCOPED_TRACE(describe(layout, size));
    const page::PageGeometry g = page::page_geometry(layout, size);
    EXPECT_GT(g.top_margin, 0);
    EXPECT_LE(g.top_margin + g.frame_height, sheet.height);
    for (int k = 0; k < layout.pages_per_sheet; ++k) {
      EXPECT_GT(g.column_origin[k], 0) << "column " << k;
      EXPECT_LE(g.column_origin[k] + g.frame_width, sheet.width) << "column " << k;
      if (k > 0) {
        EXPECT_LT(g.column_origin[k - 1] + g.frame_width, g.column_origin[k]) << "column " << k;
      }
    }
  }
}

TEST(Geometry, FramesLieOnTheSheetApart) {
  for (const Layout& layout : kLayouts) expect_frames_on_the_sheet(layout);
}

// A4 with two or three pages a sheet is landscape whatever the flag says, as its frames are.
TEST(Geometry, PortraitFlagIsIgnoredWithSeveralColumns) {
  for (const int32_t pages_per_sheet : {2, 3}) {
    const Layout layout{Paper::A4, false, pages_per_sheet};
    EXPECT_EQ(page::paper_format(layout), PaperFormat::A4_LANDSCAPE) << pages_per_sheet;
    expect_frames_on_the_sheet(layout);
  }
}

TEST(Geometry, PaperFormatFollowsPaperAndOrientation) {
  EXPECT_EQ(page::paper_format({Paper::A4, true, 2}), PaperFormat::A4_LANDSCAPE);
  EXPECT_EQ(page::paper_format({Paper::A4, false, 1}), PaperFormat::A4_PORTRAIT);
  for (const bool landscape : {false, true}) {
    EXPECT_EQ(page::paper_format({Paper::B4, landscape, 1}), PaperFormat::B4_LANDSCAPE);
  }
}

// The advance of a character as a fraction of 0.01 mm.
struct Advance {
  int64_t numerator;
  int64_t denominator;
};

// The first number of a command's text, after an optional '?'.
int64_t number_in(std::string_view text) {
  if (!text.empty() && text[0] == '?') text.remove_prefix(1);
  return std::strtoll(std::string(text).c_str(), nullptr, 10);
}

// A font the set-up assigns: its name and the size commands that follow it.
struct Font {
  std::string name;
  std::string scale;  // LIPS II: "50;50 B" scales the dot font; empty when absent
  std::string pitch;  // LIPS III: "?2000 K", characters per 100 inches (1.27 mm each)
};

// The font assigned right after the first `shift` that is followed by a DCS.
Font font_after(const std::string& bytes, std::string_view shift) {
  Font font;
  const std::size_t at = bytes.find(std::string(shift) + "\x1bP");
  if (at == std::string::npos) return font;
  const std::size_t name_at = at + shift.size() + 2;
  const std::size_t st = bytes.find("\x1b\\", name_at);
  if (st == std::string::npos) return font;
  font.name = bytes.substr(name_at, st - name_at);
  std::size_t i = st + 2;
  while (bytes.compare(i, 2, "\x1b[") == 0) {
    std::size_t end = i + 2;
    while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
    if (end == bytes.size()) break;
    const std::string text = bytes.substr(i + 2, end - i - 2);
    if (bytes[end] == 'B') font.scale = text;
    if (bytes[end] == 'K') font.pitch = text;
    i = end + 1;
  }
  return font;
}

// The advance of a font the set-up assigned: a LIPS II dot font ("zA1224M": 12 dots wide, "zK24M":
// 24) at the mode's resolution, scaled; a LIPS III font by its pitch command.
Advance advance_of(const Font& font, bool lips3, int64_t dots_per_inch) {
  if (lips3) return {254000, number_in(font.pitch)};
  if (font.name.size() < 4) return {0, 0};
  const int64_t dots = std::stoll(font.name.substr(2, 2));
  const int64_t percent = font.scale.empty() ? 100 : number_in(font.scale);
  return {dots * percent * 2540, dots_per_inch * 100};
}

struct FontAdvances {
  Advance half_width;
  Advance kanji;
};

FontAdvances advances(bool lips3, FontSize size) {
  support::MemoryPrinter m;
  lips::PrinterConfig config;
  config.lips3 = lips3;
  config.font = size;
  config.code = lips::PrinterCode::SJIS;  // G1 kana, G2 kanji
  lips::setup_printer(config, m.out);
  const std::string& bytes = m.output();
  // The mode entry DCS "mode;resolution;code J" follows ESC %@.
  const int64_t dots_per_inch = number_in(bytes.substr(bytes.find(';') + 1));
  return {advance_of(font_after(bytes, "\x0f"), lips3, dots_per_inch),
          advance_of(font_after(bytes, "\x1bn"), lips3, dots_per_inch)};
}

// The footer and the dump place text by char_pitch, the line reader counts columns: they hold
// only while char_pitch is the printer's own advance, rounded, and a kanji takes two columns.
TEST(Geometry, CharPitchIsTheAdvanceOfTheFontSetUp) {
  for (const FontSize size : kSizes) {
    for (const bool lips3 : {false, true}) {
      SCOPED_TRACE("size " + std::to_string(static_cast<int>(size)) + " lips3 " +
                   std::to_string(lips3));
      const FontAdvances a = advances(lips3, size);
      ASSERT_GT(a.half_width.denominator, 0);
      ASSERT_GT(a.kanji.denominator, 0);
      EXPECT_EQ(a.kanji.numerator * a.half_width.denominator,
                2 * a.half_width.numerator * a.kanji.denominator);
      for (const Layout& layout : kLayouts) {
        const int64_t pitch = page::page_geometry(layout, size).char_pitch;
        // |pitch - advance| <= 1/2, in whole numbers.
        EXPECT_LE(std::llabs(2 * (pitch * a.half_width.denominator - a.half_width.numerator)),
                  a.half_width.denominator)
            << describe(layout, size);
      }
    }
  }
}

// The exact advance of a half-width character in `size`, the same in LIPS II and III.
Advance half_width_advance(FontSize size) {
  const Advance ii = advances(false, size).half_width;
  const Advance iii = advances(true, size).half_width;
  EXPECT_EQ(ii.numerator * iii.denominator, iii.numerator * ii.denominator);
  return ii;
}

// A full line ends inside its frame and lines do not run into each other; a grid leaves less
// than two further columns or lines of its frame unused.
TEST(Geometry, LineGridFitsAndFillsItsFrame) {
  for (const Layout& layout : kLayouts) {
    for (const FontSize size : kSizes) {
      SCOPED_TRACE(describe(layout, size));
      const page::PageGeometry g = page::page_geometry(layout, size);
      const Advance advance = half_width_advance(size);
      const int64_t text_width = int64_t{g.frame_width} - page::kTextIndent;
      EXPECT_LE(g.chars_per_line * advance.numerator, text_width * advance.denominator);
      EXPECT_GT((g.chars_per_line + 2) * advance.numerator, text_width * advance.denominator);
      EXPECT_LE(g.lines_per_page * g.line_pitch, g.frame_height);
      EXPECT_GT((g.lines_per_page + 2) * g.line_pitch, g.frame_height);
      // A kanji is as tall as it is wide: two columns.
      EXPECT_GE(g.line_pitch * advance.denominator, 2 * advance.numerator);
    }
  }
}

// The smaller the font, the more lines and columns, on the same frames.
TEST(Geometry, SmallerFontsHoldMoreText) {
  for (const Layout& layout : kLayouts) {
    SCOPED_TRACE(describe(layout, FontSize::MEDIUM));
    const page::PageGeometry large = page::page_geometry(layout, FontSize::LARGE);
    const page::PageGeometry medium = page::page_geometry(layout, FontSize::MEDIUM);
    const page::PageGeometry small = page::page_geometry(layout, FontSize::SMALL);
    EXPECT_LT(large.lines_per_page, medium.lines_per_page);
    EXPECT_LT(medium.lines_per_page, small.lines_per_page);
    EXPECT_LT(large.chars_per_line, medium.chars_per_line);
    EXPECT_LT(medium.chars_per_line, small.chars_per_line);
    for (const page::PageGeometry* g : {&large, &small}) {
      EXPECT_EQ(g->top_margin, medium.top_margin);
      EXPECT_EQ(g->frame_width, medium.frame_width);
      EXPECT_EQ(g->frame_height, medium.frame_height);
      for (int k = 0; k < layout.pages_per_sheet; ++k) {
        EXPECT_EQ(g->column_origin[k], medium.column_origin[k]);
      }
    }
  }
}

// The default layout (A4 landscape, two pages a sheet, medium font) in full: most jobs print it.
TEST(Geometry, DefaultLayout) {
  const page::PageGeometry g = page::page_geometry(Layout{}, FontSize::MEDIUM);
  EXPECT_EQ(g.lines_per_page, 66);
  EXPECT_EQ(g.chars_per_line, 107);
  EXPECT_EQ(g.char_pitch, 127);
  EXPECT_EQ(g.line_pitch, 274);
  EXPECT_EQ(g.top_margin, 400);
  EXPECT_EQ(g.column_origin[0], 450);
  EXPECT_EQ(g.column_origin[1], 14410);
  EXPECT_EQ(g.frame_width, 13860);
  EXPECT_EQ(g.frame_height, 18460);
  EXPECT_EQ(page::paper_format(Layout{}), PaperFormat::A4_LANDSCAPE);
}

}  // namespace
