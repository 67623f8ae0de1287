// Page placement and sheet finishing: the only code that knows where lines, frames, footers and
// sheet marks go on a sheet.
#pragma once

#include <cstdint>

#include "job/job.h"

namespace printer {

// 0.01 mm from a frame's left edge to the start of its lines.
inline constexpr int32_t kTextIndent = 150;

// Whether logical page `page` (from 1) lies on a sheet of the page range.
bool page_in_range(const job::JobSettings& settings, int32_t page);

// Writes line_buffer, every stored byte, at line `line_index` of logical page `page`.
void place_line(job::Job& job, int32_t line_index, int32_t page);

// Draws the frame of `page`, the date and the right-aligned "Page N of TITLE" under it.
void draw_footer(job::Job& job, int32_t page);

// Draws the sheet mark and ejects the sheet.
void finish_sheet(job::Job& job);

// The end of a page: its footer when in range, and the sheet's end after its last column.
void finish_page(job::Job& job, int32_t page);

}  // namespace printer
