// Dump rows: the hex field, the ASCII column and, in the two-page layout, the kanji column of
// the next 16 input bytes.
#pragma once

#include <cstdint>

#include "encoding/kanji.h"
#include "input/stream.h"
#include "page/line_buffer.h"

namespace dump {

class RowFormatter {
 public:
  // `columns` is 2 (with a kanji column in `code`, SJIS or EUC) or 3 (no kanji column).
  RowFormatter(int32_t columns, encoding::KanjiCode code)
      : columns_(columns), sjis_(code == encoding::KanjiCode::SJIS) {}

  // Appends one row to the address field already in `line`, reading up to 16 bytes and one
  // byte of look-ahead (pushed back). True when more input follows this row.
  bool format_dump_line(input::InputStream& input, page::LineBuffer& line);

 private:
  int32_t columns_;
  bool sjis_;
  bool trail_carried_ = false;  // the previous row's pair took this row's first byte
};

}  // namespace dump
