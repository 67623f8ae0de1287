// One print job: the per-job plan made from the run's settings, and the job run from set-up to
// its end-of-job command.
#pragma once

#include <string_view>

#include "encoding/kanji.h"
#include "input/stream.h"
#include "job/settings.h"
#include "lips/setup.h"
#include "lips/stream.h"
#include "page/page_writer.h"
#include "text/line_reader.h"

namespace job {

struct JobPlan {
  lips::PrinterConfig printer;
  page::PageSetup pages;
  text::ReaderSettings reader;  // chars_per_line comes from the page geometry
  bool dump = false;
  encoding::KanjiCode code = encoding::KanjiCode::SJIS;  // the input's code
  input::InputStream::Mode input_mode = input::InputStream::Mode::TEXT;
};

// What a job met on its way, for the messages.
struct JobReport {
  int64_t geta_marks = 0;         // characters printed as geta marks
  bool input_looks_utf8 = false;  // the input's start is valid UTF-8 with a byte of 0x80 or above
  bool read_failed = false;       // the input ended on a read error
  // The job ended with its page range, and input was left unread; the sheet it ended after.
  int32_t stopped_after_sheet = 0;
};

// The plan of a job for settings already normalised and a title already fixed, in the code the
// printer reads (Shift-JIS for a UTF-8 input).
JobPlan plan_job(const JobSettings& settings, std::string_view date_stamp);

// Prints `input` as one job: set-up, pages, end of job. The reading ends with the input, or
// with the last sheet of the page range.
JobReport print_file(const JobPlan& plan, input::InputStream& input, lips::PrinterStream& out);

}  // namespace job
