// Printer set-up: settings normalisation, the set-up sequence that opens every job, and the
// page geometry of the chosen layout.
#pragma once

#include <cstdint>

#include "job/settings.h"
#include "printer/stream.h"

namespace printer {

// Layout values of the job in progress; every length in 0.01 mm.
struct PageGeometry {
  int32_t lines_per_page = 0;
  int32_t chars_per_line = 0;     // half-width columns in one line
  int32_t line_pitch = 0;         // 0.01 mm between consecutive lines
  int32_t top_margin = 0;         // 0.01 mm, top edge of the frame
  int32_t column_origin[3] = {};  // 0.01 mm, left edge of the frame in sheet column 0, 1, 2
  int32_t frame_width = 0;        // 0.01 mm
  int32_t frame_height = 0;       // 0.01 mm
};

// Repairs an inverted page range and forces the dump configuration, in place.
void normalise_settings(job::JobSettings& settings);

// Normalises the settings, writes the set-up sequence and fills the geometry.
void setup_printer(job::JobSettings& settings, PrinterStream& out, PageGeometry& geometry);

}  // namespace printer
