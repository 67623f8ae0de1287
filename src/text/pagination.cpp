#include "text/pagination.h"

#include "dump/dump_page.h"
#include "printer/placement.h"
#include "text/line_reader.h"

namespace text {

void flush_last_page(job::Job& job, int32_t page, int32_t line_index) {
  const int32_t columns = job.settings.columns;
  if (line_index > 0) {
    // A partly filled last page ends its sheet, whatever column it stands in.
    if (printer::page_in_range(job.settings, page)) {
      printer::draw_footer(job, page);
      printer::finish_sheet(job);
    }
    return;
  }
  // An empty current page: finish the sheet only when earlier pages of it are still open.
  if (columns == 1 || page % columns == 1) return;
  if (printer::page_in_range(job.settings, page)) printer::finish_sheet(job);
}

void paginate_text(job::Job& job) {
  LineReader reader(job);
  reader.reset_line_reader();
  const int32_t lines_per_page = job.geometry.lines_per_page;
  int32_t page = 1;
  int32_t line_index = 0;
  while (reader.read_line()) {
    if (reader.is_form_feed_line()) {
      // A form feed ends a page that holds lines and is ignored on an empty one.
      if (line_index > 0) {
        printer::finish_page(job, page);
        ++page;
        line_index = 0;
      }
      continue;
    }
    if (printer::page_in_range(job.settings, page)) printer::place_line(job, line_index, page);
    if (++line_index == lines_per_page) {
      printer::finish_page(job, page);
      ++page;
      line_index = 0;
    }
  }
  flush_last_page(job, page, line_index);
}

void print_pages(job::Job& job) {
  if (job.settings.dump_mode) {
    dump::paginate_dump(job);
  } else {
    paginate_text(job);
  }
}

}  // namespace text
