// The set-up sequence that opens every job: the printer's mode, kanji code, fonts, page format
// and copies.
#pragma once

#include <cstdint>

#include "lips/stream.h"

namespace lips {

// The kanji code the printer is put into.
enum class PrinterCode : int { EUC = 0, SJIS = 1, JIS = 2 };
enum class FontSize : int { MEDIUM = 0, LARGE = 1, SMALL = 2 };
enum class PaperFormat : int { A4_LANDSCAPE = 0, A4_PORTRAIT = 1, B4_LANDSCAPE = 2 };

struct PrinterConfig {
  PrinterCode code = PrinterCode::SJIS;
  bool lips3 = false;  // LIPS III commands instead of LIPS II
  FontSize font = FontSize::MEDIUM;
  PaperFormat format = PaperFormat::A4_LANDSCAPE;
  int32_t copies = 1;  // 1 to 255; the printer makes them
};

// Writes the set-up sequence for `config`; it leaves G0 (the alphanumeric set) invoked.
void setup_printer(const PrinterConfig& config, PrinterStream& out);

}  // namespace lips
