// Page layouts: the paper, its orientation and logical pages a sheet, and what each layout puts
// where in each font size: frames, line grid, baselines, footers and the sheet mark.
#pragma once

#include <cstdint>

#include "lips/setup.h"

namespace page {

enum class Paper : int { B4 = 0, A4 = 1 };

// The most logical pages a sheet any layout has.
inline constexpr int32_t kMaxPagesPerSheet = 3;

struct Layout {
  Paper paper = Paper::A4;
  bool landscape = true;        // only consulted for one page a sheet on A4
  int32_t pages_per_sheet = 2;  // logical pages a sheet, 1 to kMaxPagesPerSheet
};

// A rule between two points, each given horizontal first; 0.01 mm.
struct Segment {
  int32_t x1, y1, x2, y2;
};

// The triangle that marks a sheet's start.
struct SheetMark {
  Segment sides[3];
};

// Every length in 0.01 mm.
struct PageGeometry {
  int32_t lines_per_page = 0;
  int32_t chars_per_line = 0;   // half-width columns in one line
  int32_t char_pitch = 0;       // 0.01 mm, advance of one half-width character
  int32_t line_pitch = 0;       // 0.01 mm between consecutive lines
  int32_t baseline_offset = 0;  // 0.01 mm from a line's top to its baseline
  int32_t footer_offset = 0;    // 0.01 mm from the frame's bottom to the footer's baseline
  int32_t top_margin = 0;       // 0.01 mm, top edge of the frame
  int32_t column_origin[kMaxPagesPerSheet] = {};  // 0.01 mm, left edge of each page's frame
  int32_t frame_width = 0;                        // 0.01 mm
  int32_t frame_height = 0;                       // 0.01 mm
  SheetMark sheet_mark = {};
};

// The layout as the printer sets it: A4 stands upright only with one page a sheet, and B4 is
// always landscape.
constexpr Layout settled(Layout layout) {
  layout.landscape = layout.landscape || layout.paper == Paper::B4 || layout.pages_per_sheet > 1;
  return layout;
}

// The printer's page format for a layout.
lips::PaperFormat paper_format(const Layout& layout);

// The frames, line grid and marks of a layout in a font size.
PageGeometry page_geometry(const Layout& layout, lips::FontSize font);

}  // namespace page
