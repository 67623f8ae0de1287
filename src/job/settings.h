// The run's settings: every user choice of the command line, its defaults and ranges, and the
// footer title the driver fixes.
#pragma once

#include <cstdint>
#include <string_view>

#include "encoding/kanji.h"
#include "lips/setup.h"
#include "page/geometry.h"

namespace job {

// The last sheet any job prints.
inline constexpr int32_t kLastSheetLimit = 30000;

struct JobSettings {
  page::Paper paper = page::Paper::A4;
  bool landscape = true;        // only consulted for A4
  int32_t pages_per_sheet = 2;  // logical pages a sheet, 1 to 3
  encoding::KanjiCode kanji_code = encoding::KanjiCode::SJIS;
  bool detect_code = false;  // each input's code is found from its start, not kanji_code
  lips::FontSize font_size = lips::FontSize::MEDIUM;
  int32_t tab_width = 4;                 // half-width columns between tab stops
  int32_t first_sheet = 1;               // first sheet printed, counted from 1
  int32_t last_sheet = kLastSheetLimit;  // last sheet printed
  int32_t copies = 1;
  bool line_numbers = false;
  bool strip_escapes = false;  // terminal escape sequences in text print as nothing
  bool lips3 = false;
  bool dump_mode = false;
  // The footer title: "stdin", the text of the last -t, or the name of the file being printed
  // (refers into the argument list, never owned).
  std::string_view title = "stdin";
  bool title_given = false;  // a -t option was met
};

// Raises an inverted page range and forces the dump configuration (A4 landscape, medium font,
// no line numbers, 2 or 3 pages a sheet, EUC for a two-page JIS dump), in place. The driver
// keeps what it writes for the later files of the run, as if an option had set it.
void normalise_settings(JobSettings& settings);

}  // namespace job
