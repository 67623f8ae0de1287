// The state of a run that the operations of every subsystem share. The driver owns one; a test
// builds its own and reads the printer bytes back from a string.
#pragma once

#include "job/input.h"
#include "job/settings.h"
#include "printer/setup.h"
#include "printer/stream.h"
#include "text/line_buffer.h"

namespace job {

struct Job {
  explicit Job(printer::PrinterStream& stream) : out(stream) {}

  JobSettings settings;
  printer::PageGeometry geometry;
  printer::PrinterStream& out;
  InputStream input;             // current_input
  text::LineBuffer line_buffer;  // the line or dump row being placed
  bool kanji_in = false;         // JIS shift state: inside a kanji run
  bool trail_carried = false;    // dump: the previous row's pair took this row's first byte
  int invoked_set = 0;           // the character set the text left invoked: 0 (G0), 1 or 2
};

}  // namespace job
