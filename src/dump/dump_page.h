// Dump pages: 64 addressed rows a page under a ruled header line.
#pragma once

#include <cstdint>

#include "job/job.h"

namespace dump {

// Dumps the whole of the job's input.
void paginate_dump(job::Job& job);

// Writes the header line of `page` and its vertical and horizontal rules.
void draw_dump_header(job::Job& job, int32_t page);

}  // namespace dump
