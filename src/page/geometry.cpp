#include "page/geometry.h"

namespace page {
namespace {

enum LayoutIndex { A4_LANDSCAPE_1, A4_PORTRAIT, A4_2, A4_3, B4_1, B4_2, B4_3 };

struct LayoutFrame {
  int32_t top_margin;
  int32_t column_origin[3];
  int32_t frame_width;
  int32_t frame_height;
};

constexpr LayoutFrame kFrames[] = {
    {400, {450}, 27720, 18460},
    {300, {1300}, 18050, 27000},
    {400, {450, 14410}, 13860, 18460},
    {400, {150, 9630, 19110}, 9380, 18460},
    {700, {1600}, 32400, 22700},
    {700, {1600, 18500}, 15500, 22700},
    {700, {1450, 12420, 23390}, 10770, 22700},
};

struct LineGrid {
  int32_t lines_per_page;
  int32_t chars_per_line;
  int32_t line_pitch;  // 0.01 mm
};

// Indexed by [layout][font size]: MEDIUM, LARGE, SMALL.
constexpr LineGrid kGrids[][3] = {
    {{66, 216, 274}, {50, 162, 365}, {100, 324, 182}},
    {{97, 140, 275}, {73, 105, 367}, {146, 210, 183}},
    {{66, 107, 274}, {50, 80, 365}, {100, 161, 182}},
    {{66, 72, 274}, {50, 54, 365}, {100, 108, 182}},
    {{81, 253, 276}, {61, 190, 368}, {122, 380, 184}},
    {{81, 120, 276}, {61, 90, 368}, {122, 180, 184}},
    {{81, 83, 276}, {61, 62, 368}, {122, 125, 184}},
};

// 0.01 mm advance of a half-width character, indexed by font size: MEDIUM, LARGE, SMALL.
constexpr int32_t kCharPitch[] = {127, 169, 85};

LayoutIndex layout_index(const Layout& layout) {
  if (layout.paper == Paper::B4) return static_cast<LayoutIndex>(B4_1 + layout.pages_per_sheet - 1);
  if (layout.pages_per_sheet == 1) return layout.landscape ? A4_LANDSCAPE_1 : A4_PORTRAIT;
  return layout.pages_per_sheet == 2 ? A4_2 : A4_3;
}

}  // namespace

lips::PaperFormat paper_format(const Layout& layout) {
  if (layout.paper == Paper::B4) return lips::PaperFormat::B4_LANDSCAPE;
  // Only the one-page A4 layout can stand upright.
  return layout.landscape || layout.pages_per_sheet > 1 ? lips::PaperFormat::A4_LANDSCAPE
                                                : lips::PaperFormat::A4_PORTRAIT;
}

PageGeometry page_geometry(const Layout& layout, lips::FontSize font) {
  const int size = static_cast<int>(font);
  const LayoutFrame& frame = kFrames[layout_index(layout)];
  const LineGrid& grid = kGrids[layout_index(layout)][size];
  PageGeometry geometry;
  geometry.lines_per_page = grid.lines_per_page;
  geometry.chars_per_line = grid.chars_per_line;
  geometry.char_pitch = kCharPitch[size];
  geometry.line_pitch = grid.line_pitch;
  geometry.top_margin = frame.top_margin;
  for (int column = 0; column < layout.pages_per_sheet; ++column) {
    geometry.column_origin[column] = frame.column_origin[column];
  }
  geometry.frame_width = frame.frame_width;
  geometry.frame_height = frame.frame_height;
  return geometry;
}

}  // namespace page
