// Dump rows: the hex field, the ASCII column and, in the two-page layout, the kanji column of
// the next 16 input bytes.
#pragma once

#include "job/job.h"

namespace dump {

// Appends one row to the address field already in line_buffer, reading up to 16 bytes and one
// byte of look-ahead (pushed back). True when more input follows this row.
bool format_dump_line(job::Job& job);

}  // namespace dump
