// Dump pages: 64 addressed rows a page under a ruled header line.
#pragma once

#include <cstdint>

#include "encoding/kanji.h"
#include "input/stream.h"
#include "page/line_buffer.h"
#include "page/page_writer.h"

namespace dump {

// Dumps the whole of `input`; the kanji column of the two-page layout reads `code`: SJIS, EUC
// or UTF-8.
void paginate_dump(input::InputStream& input, page::PageWriter& pages, encoding::KanjiCode code);

// Writes the header line of `page` (through `line`) and its vertical and horizontal rules.
void draw_dump_header(page::PageWriter& pages, page::LineBuffer& line, int32_t page,
                      encoding::KanjiCode code);

}  // namespace dump
