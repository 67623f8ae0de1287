#include "text/pagination.h"

namespace text {

int64_t paginate_text(input::InputStream& input, page::PageWriter& pages, ReaderSettings settings) {
  settings.chars_per_line = pages.geometry().chars_per_line;
  page::LineBuffer line;
  LineReader reader(input, line, settings);
  const int32_t lines_per_page = pages.geometry().lines_per_page;
  int32_t page = 1;
  int32_t line_index = 0;
  bool in_range = pages.page_in_range(page);  // asked once a page
  for (Read read; (read = reader.read_line()) != Read::END;) {
    if (read == Read::FORM_FEED) {
      // A form feed ends a page that holds lines and is ignored on an empty one.
      if (line_index > 0) {
        pages.finish_page(page);
        ++page;
        line_index = 0;
        if (pages.past_range(page)) break;
        in_range = pages.page_in_range(page);
      }
      continue;
    }
    if (in_range) pages.place_line(line, line_index, page);
    if (++line_index == lines_per_page) {
      pages.finish_page(page);
      ++page;
      line_index = 0;
      if (pages.past_range(page)) break;
      in_range = pages.page_in_range(page);
    }
  }
  pages.finish_last_page(page, line_index > 0);
  return reader.geta_marks();
}

}  // namespace text
