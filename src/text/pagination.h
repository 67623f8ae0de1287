// Text pagination: fills logical pages with printed lines, form feeds as page breaks.
#pragma once

#include "input/stream.h"
#include "page/page_writer.h"
#include "text/line_reader.h"

namespace text {

// Prints the whole of `input` as text; `settings.chars_per_line` is taken from the page
// writer's geometry. Returns how many characters were stored as geta marks.
int64_t paginate_text(input::InputStream& input, page::PageWriter& pages, ReaderSettings settings);

}  // namespace text
