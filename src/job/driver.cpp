#include "job/driver.h"

#include <ctime>

#include "input/stream.h"
#include "job/date_stamp.h"
#include "job/options.h"
#include "job/print_file.h"
#include "lips/stream.h"

namespace job {
namespace {

struct RunEnd {
  int status = 0;
  bool finished = false;  // every argument was taken; false after -h or an error
};

class Driver {
 public:
  Driver(Messages& messages, RunIO& io, lips::PrinterStream& out, std::string_view date_stamp)
      : messages_(messages), io_(io), out_(out), date_stamp_(date_stamp) {}

  RunEnd run(std::span<const std::string_view> args) {
    messages_.start();
    int files_named = 0;
    for (std::size_t i = 0; i < args.size(); ++i) {
      if (!args[i].empty() && args[i][0] == '-') {
        const OptionResult result = apply_option(settings_, args, i);
        if (result.outcome == OptionOutcome::HELP) {
          messages_.usage(settings_);
          return {0, false};
        }
        if (result.outcome == OptionOutcome::INVALID) {
          messages_.invalid_option(args[i]);
          return {1, false};
        }
        i = result.last;
      } else {
        ++files_named;
        if (!file_job(args[i])) return {2, false};
      }
    }
    if (files_named == 0) stdin_job();
    return {0, true};
  }

 private:
  bool open_input(std::string_view name, input::InputStream::Mode mode) {
    if (io_.files != nullptr) {
      const auto found = io_.files->find(name);
      if (found == io_.files->end()) return false;
      input_.attach_memory(found->second, true, mode);
      return true;
    }
    const std::string path(name);
    return input_.open_file(path.c_str(), mode);
  }

  // A -t title is measured at the first job after it, in that job's code, and kept; without
  // one, each file's title is its name after the last '/'.
  void fix_title(std::optional<std::string_view> file_name) {
    if (file_name && !settings_.title_given) {
      settings_.title = encoding::measure_title(*file_name, settings_.kanji_code, true);
    } else if (settings_.title.width == 0) {
      settings_.title = encoding::measure_title(settings_.title.text, settings_.kanji_code, false);
    }
  }

  // The title is fixed before set-up normalises the settings.
  void print(std::optional<std::string_view> file_name) {
    fix_title(file_name);
    normalise_settings(settings_);
    const JobReport report = print_file(plan_job(settings_, date_stamp_), input_, out_);
    input_.close();  // a descriptor the stream did not open stays open
    messages_.printed(report);
  }

  bool file_job(std::string_view name) {
    if (!open_input(name, input_mode())) {
      messages_.cant_open(name);
      return false;
    }
    messages_.printing(name);
    print(name);
    return true;
  }

  void stdin_job() {
    messages_.printing("stdin");
    if (io_.stdin_data) {
      input_.attach_memory(*io_.stdin_data, false, input_mode());
    } else {
      input_.attach_fd(io_.stdin_fd, input_mode());
    }
    print(std::nullopt);
  }

  input::InputStream::Mode input_mode() const {
    return settings_.dump_mode ? input::InputStream::Mode::RAW : input::InputStream::Mode::TEXT;
  }

  Messages& messages_;
  RunIO& io_;
  lips::PrinterStream& out_;
  std::string_view date_stamp_;
  JobSettings settings_;
  input::InputStream input_;
};

}  // namespace

int run(std::span<const std::string_view> args, Messages& messages, RunIO& io) {
  const std::string date_stamp = make_date_stamp(io.source_date_epoch, std::time(nullptr));
  lips::PrinterStream out(io.out);
  Driver driver(messages, io, out, date_stamp);
  const RunEnd end = driver.run(args);
  out.flush();
  if (end.status != 0) return end.status;
  if (out.failed()) {
    messages.cant_write();
    return 3;
  }
  if (end.finished) messages.done();
  return 0;
}

int run(std::span<const std::string_view> args, Build build, RunIO& io) {
  const auto messages = make_messages(build, io.err);
  return run(args, *messages, io);
}

}  // namespace job
