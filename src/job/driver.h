// The job driver: walks the command line, runs one print job per file (or one on standard
// input), and reports through the build's messages.
#pragma once

#include <ctime>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "job/messages.h"
#include "lips/sink.h"

namespace job {

// What a run reads and writes besides its arguments.
struct RunIO {
  RunIO(lips::Sink& out_sink, lips::Sink& err_sink) : out(out_sink), err(err_sink) {}

  lips::Sink& out;  // the printer stream
  lips::Sink& err;  // messages
  int stdin_fd = 0;
  // Standard input held in memory instead of stdin_fd, read as a pipe is.
  std::optional<std::string_view> stdin_data;
  // Named files held in memory; when set, file names are looked up here instead of on disk.
  const std::map<std::string, std::string, std::less<>>* files = nullptr;
  // The value of SOURCE_DATE_EPOCH, if any: a fixed date for reproducible output.
  const char* source_date_epoch = nullptr;
  // The moment the date shows in local time without SOURCE_DATE_EPOCH; the clock's when unset.
  std::optional<std::time_t> now;
  // -t titles are UTF-8 whatever the input's code (the CUPS filter's job names).
  bool title_utf8 = false;
  // The locale's character set is EUC-JP or Shift-JIS: a title is read in its job's code even
  // where it reads as UTF-8.
  bool legacy_locale = false;
  // Standard output is the process's own terminal: no job is written there.
  bool out_is_own_terminal = false;
  // FOLIOSET_OPTIONS: options read before the command line's.
  std::string_view default_options;
};

// Runs a whole command line (without the program name) and returns the exit status:
// 0 done, 1 invalid option, 2 a file that cannot be opened or read, 3 standard output not
// writable.
int run(std::span<const std::string_view> args, Messages& messages, RunIO& io);

// The same with the messages of a build, written to io.err.
int run(std::span<const std::string_view> args, Build build, RunIO& io);

}  // namespace job
