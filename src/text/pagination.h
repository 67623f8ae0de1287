// Pagination: fills logical pages with printed lines (or dump rows) and closes pages and sheets.
#pragma once

#include <cstdint>

#include "job/job.h"

namespace text {

// Prints the whole of the job's input: a hex dump in dump mode, text otherwise.
void print_pages(job::Job& job);

// The text path: lines from the line reader onto pages, form feeds as page breaks.
void paginate_text(job::Job& job);

// Closes the last page and its sheet once the input is exhausted.
void flush_last_page(job::Job& job, int32_t page, int32_t line_index);

}  // namespace text
