// Page layouts: the paper, its orientation and logical pages a sheet, and the frames and line
// grid each layout gives in each font size.
#pragma once

#include <cstdint>

#include "lips/setup.h"

namespace page {

enum class Paper : int { B4 = 0, A4 = 1 };

struct Layout {
  Paper paper = Paper::A4;
  bool landscape = true;  // only consulted for A4
  int32_t pages_per_sheet = 2;  // logical pages a sheet, 1 to 3
};

// Every length in 0.01 mm.
struct PageGeometry {
  int32_t lines_per_page = 0;
  int32_t chars_per_line = 0;     // half-width columns in one line
  int32_t char_pitch = 0;         // 0.01 mm, advance of one half-width character
  int32_t line_pitch = 0;         // 0.01 mm between consecutive lines
  int32_t top_margin = 0;         // 0.01 mm, top edge of the frame
  int32_t column_origin[3] = {};  // 0.01 mm, left edge of the frame in sheet column 0, 1, 2
  int32_t frame_width = 0;        // 0.01 mm
  int32_t frame_height = 0;       // 0.01 mm
};

// The printer's page format for a layout.
lips::PaperFormat paper_format(const Layout& layout);

// The frames and line grid of a layout in a font size.
PageGeometry page_geometry(const Layout& layout, lips::FontSize font);

}  // namespace page
