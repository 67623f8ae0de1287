// folioset-cups, the CUPS filter: job-id user title copies options [file]. It maps the job's
// options and the PPD's defaults to folioset's arguments and runs the same job, writing the
// printer stream to standard output and CUPS's message lines to standard error. Status 0 or 1.
#include <cups/cups.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "cups/filter_messages.h"
#include "cups/filter_options.h"
#include "job/driver.h"

namespace {

// A PPD is some kilobytes; one named by mistake (a device, a huge file) must not fill memory.
constexpr std::size_t kLargestPpd = 4 << 20;  // bytes

struct Ppd {
  enum class State { NONE, READ, UNREADABLE, TOO_LARGE };
  State state = State::NONE;  // NONE: no PPD is named
  std::string text;
};

// The PPD at `path` (cupsd's $PPD), read up to kLargestPpd.
Ppd read_ppd(const char* path) {
  Ppd ppd;
  if (path == nullptr || *path == '\0') return ppd;
  std::FILE* file = std::fopen(path, "rb");
  if (file == nullptr) {
    ppd.state = Ppd::State::UNREADABLE;
    return ppd;
  }
  char block[8192];
  for (std::size_t got; (got = std::fread(block, 1, sizeof block, file)) > 0;) {
    if (ppd.text.size() + got > kLargestPpd) {
      ppd.state = Ppd::State::TOO_LARGE;
      break;
    }
    ppd.text.append(block, got);
  }
  if (ppd.state != Ppd::State::TOO_LARGE) {
    ppd.state = std::ferror(file) ? Ppd::State::UNREADABLE : Ppd::State::READ;
  }
  std::fclose(file);
  if (ppd.state != Ppd::State::READ) ppd.text.clear();
  return ppd;
}

// The job's options parsed by libcups, as cupsd wrote them; freed at the end of the scope.
class ParsedOptions {
 public:
  explicit ParsedOptions(const char* text) : count_(cupsParseOptions(text, 0, &options_)) {}
  ~ParsedOptions() { cupsFreeOptions(count_, options_); }
  ParsedOptions(const ParsedOptions&) = delete;
  ParsedOptions& operator=(const ParsedOptions&) = delete;

  std::vector<cups::Option> list() const {
    std::vector<cups::Option> list;
    for (int i = 0; i < count_; ++i) list.push_back({options_[i].name, options_[i].value});
    return list;
  }
  const char* get(const char* name) const { return cupsGetOption(name, count_, options_); }

 private:
  cups_option_t* options_ = nullptr;
  int count_;
};

}  // namespace

int main(int argc, char** argv) {
  lips::Sink out = lips::Sink::to_fd(1);
  lips::Sink err = lips::Sink::to_fd(2);
  if (argc != 6 && argc != 7) {
    err.write("ERROR: Usage: folioset-cups job-id user title copies options [file]\n");
    return 1;
  }
  // An empty name is no file; it would otherwise read as standard input.
  if (argc == 7 && *argv[6] == '\0') {
    cups::write_line(err, "ERROR: ", "The file argument is empty");
    return 1;
  }
  const char* ppd_path = std::getenv("PPD");
  const Ppd ppd = read_ppd(ppd_path);
  if (ppd.state == Ppd::State::TOO_LARGE) {
    cups::write_line(err, "ERROR: ", std::string("The PPD is larger than 4 MiB: ") + ppd_path);
    return 1;
  }
  if (ppd.state == Ppd::State::UNREADABLE) {
    cups::write_line(
        err, "WARNING: ",
        std::string("Can't read the PPD, printing with the built-in defaults: ") + ppd_path);
  }
  const std::vector<cups::Option> defaults = cups::ppd_defaults(ppd.text);
  const ParsedOptions options(argv[5]);
  // The last of the orientation words counts, so the options keep the order they were written.
  const std::vector<cups::Option> job_options = cups::in_written_order(options.list(), argv[5]);
  cups::FilterJob filter_job{defaults, job_options, argv[4], argv[3], std::nullopt};
  if (argc == 7) filter_job.file = argv[6];
  const cups::Mapping mapping = cups::map_job(filter_job);
  cups::FilterMessages messages(err, mapping);
  if (!mapping.error.empty()) {
    messages.line("ERROR: Unsupported option ", mapping.error);
    return 1;
  }

  job::RunIO io{out, err};
  // A reprint of the same job gives the same bytes: the date is the job's creation, in the local
  // time of cupsd's TZ as the command line shows its run's, or SOURCE_DATE_EPOCH in UTC.
  io.source_date_epoch = std::getenv("SOURCE_DATE_EPOCH");
  if (const char* created = options.get("time-at-creation")) io.now = cups::creation_time(created);
  io.title_utf8 = true;
  const std::vector<std::string_view> args(mapping.args.begin(), mapping.args.end());
  return job::run(args, messages, io) == 0 ? 0 : 1;
}
