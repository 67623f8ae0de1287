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
  // With a kanji column (the two-page layout) the rows show characters of `code`: SJIS, EUC or
  // UTF8.
  RowFormatter(bool kanji_column, encoding::KanjiCode code)
      : kanji_column_(kanji_column), code_(code) {}

  // Appends one row to the address field already in `line`, reading up to 16 bytes and the
  // look-ahead a character cut by the row's end needs (one byte, three in UTF-8; pushed back).
  // True when more input follows this row.
  bool format_dump_line(input::InputStream& input, page::LineBuffer& line);

 private:
  unsigned char* kanji_column(const unsigned char* row, int n, int available, unsigned char* out);
  unsigned char* utf8_column(const unsigned char* row, const unsigned char* ascii, int n,
                             int available, unsigned char* out);

  bool kanji_column_;
  encoding::KanjiCode code_;
  int carried_ = 0;  // bytes of this row's start that the previous row's last character took
};

}  // namespace dump
