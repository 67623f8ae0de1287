// The job driver: walks the command line, runs one print job per file (or one on standard
// input), and owns the messages and the exit status.
#pragma once

#include <ctime>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "job/settings.h"
#include "printer/sink.h"

namespace job {

// What a run reads and writes besides its arguments.
struct RunIO {
  RunIO(printer::Sink& out_sink, printer::Sink& err_sink) : out(out_sink), err(err_sink) {}

  printer::Sink& out;  // the printer stream
  printer::Sink& err;  // messages
  int stdin_fd = 0;
  // Standard input held in memory instead of stdin_fd, read as a pipe.
  std::optional<std::string_view> stdin_data;
  // Named files held in memory; when set, file names are looked up here instead of on disk.
  const std::map<std::string, std::string, std::less<>>* files = nullptr;
  // The value of SOURCE_DATE_EPOCH, if any: a fixed date for reproducible output.
  const char* source_date_epoch = nullptr;
};

// Sets title_width to the display width of `text` in half-width columns and the title to
// `text`; with split_at_slash, the title and its width start after the last dividing '/'.
void measure_title(JobSettings& settings, std::string_view text, bool split_at_slash);

// The 25-byte date text: "Sat Dec 12 15:21:03 2026\n", English names in any locale. Uses
// SOURCE_DATE_EPOCH (in UTC) when it holds a valid count of seconds, else the local clock.
std::string make_date_stamp(const char* source_date_epoch, std::time_t now);

// Runs a whole command line (without the program name) and returns the exit status:
// 0 done, 1 invalid option, 2 a file that cannot be opened, 3 standard output not writable.
int run(std::span<const std::string_view> args, Build build, RunIO& io);

}  // namespace job
