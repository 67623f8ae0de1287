#include "page/geometry.h"

namespace page {
namespace {

// A layout's lines in one font size.
struct LineGrid {
  int32_t lines_per_page;
  int32_t chars_per_line;   // half-width columns
  int32_t line_pitch;       // 0.01 mm
  int32_t baseline_offset;  // 0.01 mm from a line's top to its baseline
  int32_t footer_offset;    // 0.01 mm from the frame's bottom to the footer's baseline
};

// One layout: what it puts where on the sheet. Lengths in 0.01 mm.
struct LayoutRow {
  Layout layout;  // as settled() leaves it
  lips::PaperFormat format;
  int32_t top_margin;
  int32_t column_origin[kMaxPagesPerSheet];
  int32_t frame_width;
  int32_t frame_height;
  LineGrid grids[3];  // by font size: MEDIUM, LARGE, SMALL
  SheetMark sheet_mark;
};

constexpr lips::PaperFormat A4L = lips::PaperFormat::A4_LANDSCAPE;
constexpr lips::PaperFormat A4P = lips::PaperFormat::A4_PORTRAIT;
constexpr lips::PaperFormat B4L = lips::PaperFormat::B4_LANDSCAPE;

// On A4 landscape a downward triangle above the frames, its tip in the middle of the sheet.
constexpr SheetMark kMarkAbove = {
    {{14270, 200, 14470, 200}, {14470, 200, 14370, 300}, {14270, 200, 14370, 300}}};

// Elsewhere a right-pointing triangle left of the first frame, its back at (x, y) to (x, y + 2 mm).
constexpr SheetMark mark_left(int32_t x, int32_t y) {
  return {{{x, y, x, y + 200}, {x, y, x + 100, y + 100}, {x, y + 200, x + 100, y + 100}}};
}

// clang-format off
constexpr LayoutRow kLayouts[] = {
    {{Paper::A4, true, 1}, A4L, 400, {450}, 27720, 18460,
     {{66, 216, 274, 500, 400}, {50, 162, 365, 500, 400}, {100, 324, 182, 300, 300}},
     kMarkAbove},
    {{Paper::A4, false, 1}, A4P, 300, {1300}, 18050, 27000,
     {{97, 140, 275, 500, 400}, {73, 105, 367, 500, 400}, {146, 210, 183, 300, 300}},
     mark_left(1100, 13550)},
    {{Paper::A4, true, 2}, A4L, 400, {450, 14410}, 13860, 18460,
     {{66, 107, 274, 500, 400}, {50, 80, 365, 500, 400}, {100, 161, 182, 300, 300}},
     kMarkAbove},
    {{Paper::A4, true, 3}, A4L, 400, {150, 9630, 19110}, 9380, 18460,
     {{66, 72, 274, 500, 400}, {50, 54, 365, 500, 400}, {100, 108, 182, 300, 300}},
     kMarkAbove},
    {{Paper::B4, true, 1}, B4L, 700, {1600}, 32400, 22700,
     {{81, 253, 276, 500, 400}, {61, 190, 368, 500, 400}, {122, 380, 184, 300, 300}},
     mark_left(1400, 11550)},
    {{Paper::B4, true, 2}, B4L, 700, {1600, 18500}, 15500, 22700,
     {{81, 120, 276, 500, 400}, {61, 90, 368, 500, 400}, {122, 180, 184, 300, 300}},
     mark_left(1400, 11550)},
    {{Paper::B4, true, 3}, B4L, 700, {1450, 12420, 23390}, 10770, 22700,
     {{81, 83, 276, 500, 400}, {61, 62, 368, 500, 400}, {122, 125, 184, 300, 300}},
     mark_left(1250, 11550)},
};
// clang-format on

// 0.01 mm advance of a half-width character, indexed by font size: MEDIUM, LARGE, SMALL.
constexpr int32_t kCharPitch[] = {127, 169, 85};

constexpr bool same(const Layout& a, const Layout& b) {
  return a.paper == b.paper && a.landscape == b.landscape && a.pages_per_sheet == b.pages_per_sheet;
}

// The row of a settled layout, or nullptr.
constexpr const LayoutRow* find_row(const Layout& layout) {
  for (const LayoutRow& row : kLayouts) {
    if (same(row.layout, layout)) return &row;
  }
  return nullptr;
}

// Every layout the options can ask for has its row.
constexpr bool every_layout_has_a_row() {
  for (const Paper paper : {Paper::A4, Paper::B4}) {
    for (const bool landscape : {true, false}) {
      for (int32_t pages = 1; pages <= kMaxPagesPerSheet; ++pages) {
        if (find_row(settled({paper, landscape, pages})) == nullptr) return false;
      }
    }
  }
  return true;
}
static_assert(every_layout_has_a_row(), "a layout the options allow has no row in kLayouts");

const LayoutRow& row_of(const Layout& layout) {
  return *find_row(settled(layout));
}

}  // namespace

lips::PaperFormat paper_format(const Layout& layout) {
  return row_of(layout).format;
}

PageGeometry page_geometry(const Layout& layout, lips::FontSize font) {
  const int size = static_cast<int>(font);
  const LayoutRow& row = row_of(layout);
  const LineGrid& grid = row.grids[size];
  PageGeometry geometry;
  geometry.lines_per_page = grid.lines_per_page;
  geometry.chars_per_line = grid.chars_per_line;
  geometry.char_pitch = kCharPitch[size];
  geometry.line_pitch = grid.line_pitch;
  geometry.baseline_offset = grid.baseline_offset;
  geometry.footer_offset = grid.footer_offset;
  geometry.top_margin = row.top_margin;
  for (int page = 0; page < row.layout.pages_per_sheet; ++page) {
    geometry.column_origin[page] = row.column_origin[page];
  }
  geometry.frame_width = row.frame_width;
  geometry.frame_height = row.frame_height;
  geometry.sheet_mark = row.sheet_mark;
  return geometry;
}

}  // namespace page
