#include "job/driver.h"

#include <ctime>

#include "encoding/sjis_convert.h"
#include "encoding/title.h"
#include "encoding/utf8_sjis.h"
#include "input/code_sniff.h"
#include "input/stream.h"
#include "job/date_stamp.h"
#include "job/options.h"
#include "job/print_file.h"
#include "lips/stream.h"

namespace job {
namespace {

// Exit statuses of a run.
constexpr int kCantOpenOrRead = 2;
constexpr int kCantWrite = 3;

struct RunEnd {
  int status = 0;
  bool finished = false;  // every argument was taken; false after -h or an error
};

class Driver {
 public:
  Driver(Messages& messages, RunIO& io, lips::PrinterStream& out, std::string_view date_stamp)
      : messages_(messages), io_(io), out_(out), date_stamp_(date_stamp) {
    // Output that cannot be written ends the reading of the input too.
    input_.stop_reading_when([this] { return out_.failed(); });
  }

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
        const int status = file_job(args[i]);
        if (status != 0) return {status, false};
      }
    }
    if (files_named == 0) {
      const int status = stdin_job();
      if (status != 0) return {status, false};
    }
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

  // The settings of the job on the input attached: the run's, with the code found in the input
  // when codes are detected (for this job only; a two-page dump found to be JIS runs as EUC), and
  // the title in the code the printer reads. Without a -t title, a file's title is its name
  // after the last '/'; a UTF-8 title is converted, so the page writer sees the printer's code.
  // The file's title is found in the code the input is read in, before a two-page JIS dump
  // turns to EUC.
  JobSettings job_settings(std::optional<std::string_view> file_name,
                           std::optional<encoding::DetectedCode> found,
                           encoding::KanjiCode title_code) {
    JobSettings job = settings_;
    if (found) {
      job.kanji_code = kanji_code_of(*found);
      normalise_settings(job);
    }
    if (file_name && !job.title_given) job.title = encoding::file_title(*file_name, title_code);
    // A title given as UTF-8 (by the CUPS filter) is converted for a job in any code.
    if (job.kanji_code == encoding::KanjiCode::UTF8 || (io_.title_utf8 && job.title_given)) {
      title_text_ = encoding::utf8_title_to_sjis(job.title);
      if (job.kanji_code != encoding::KanjiCode::UTF8) {
        title_text_ = encoding::sjis_to_code(title_text_, job.kanji_code);
      }
      job.title = title_text_;
    }
    return job;
  }

  static encoding::KanjiCode kanji_code_of(encoding::DetectedCode found) {
    switch (found) {
      case encoding::DetectedCode::EUC:
        return encoding::KanjiCode::EUC;
      case encoding::DetectedCode::JIS:
        return encoding::KanjiCode::JIS;
      case encoding::DetectedCode::UTF8:
        return encoding::KanjiCode::UTF8;
      case encoding::DetectedCode::SJIS:
        break;
    }
    return encoding::KanjiCode::SJIS;
  }

  // Prints the input attached, and returns the run's status so far. Set-up's normalisation of
  // the settings holds for the later files too. A job that met a read error is still complete,
  // but ends the run; so does one whose output could not be written, which the flush shows
  // before the next input is opened.
  int print(std::optional<std::string_view> file_name) {
    std::optional<encoding::DetectedCode> found;
    if (settings_.detect_code) found = input::detect_input_code(input_);
    messages_.printing(file_name.value_or("stdin"), found);
    const encoding::KanjiCode title_code = found ? kanji_code_of(*found) : settings_.kanji_code;
    normalise_settings(settings_);
    const JobSettings job = job_settings(file_name, found, title_code);
    JobPlan plan = plan_job(job, date_stamp_);
    plan.pages.sheets = &messages_;  // the front end hears of each sheet sent
    const JobReport report = print_file(plan, input_, out_);
    input_.close();  // a descriptor the stream did not open stays open
    out_.flush();
    messages_.printed(file_name.value_or("stdin"), report);
    if (report.read_failed) {
      messages_.cant_read(file_name.value_or("stdin"));
      return kCantOpenOrRead;
    }
    return out_.failed() ? kCantWrite : 0;
  }

  int file_job(std::string_view name) {
    if (!open_input(name, input_mode())) {
      messages_.cant_open(name);
      return kCantOpenOrRead;
    }
    return print(name);
  }

  int stdin_job() {
    if (io_.stdin_data) {
      input_.attach_memory(*io_.stdin_data, false, input_mode());
    } else {
      input_.attach_fd(io_.stdin_fd, input_mode());
    }
    return print(std::nullopt);
  }

  input::InputStream::Mode input_mode() const {
    return settings_.dump_mode ? input::InputStream::Mode::RAW : input::InputStream::Mode::TEXT;
  }

  Messages& messages_;
  RunIO& io_;
  lips::PrinterStream& out_;
  std::string_view date_stamp_;
  JobSettings settings_;
  std::string title_text_;  // the converted title of a UTF-8 job
  input::InputStream input_;
};

}  // namespace

int run(std::span<const std::string_view> args, Messages& messages, RunIO& io) {
  const std::string date_stamp =
      make_date_stamp(io.source_date_epoch, io.now.value_or(std::time(nullptr)));
  lips::PrinterStream out(io.out);
  Driver driver(messages, io, out, date_stamp);
  const RunEnd end = driver.run(args);
  out.flush();
  // An error that ended the run keeps its status; otherwise lost output gives status 3.
  const int status = end.status == 0 && out.failed() ? kCantWrite : end.status;
  if (status == kCantWrite) messages.cant_write();
  if (status == 0 && end.finished) messages.done();
  return status;
}

int run(std::span<const std::string_view> args, Build build, RunIO& io) {
  const auto messages = make_messages(build, io.err);
  return run(args, *messages, io);
}

}  // namespace job
