#include "job/driver.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "encoding/sjis_convert.h"
#include "encoding/title.h"
#include "encoding/utf8.h"
#include "encoding/utf8_sjis.h"
#include "input/code_sniff.h"
#include "input/stream.h"
#include "job/date_stamp.h"
#include "job/options.h"
#include "job/print_file.h"
#include "lips/stream.h"

namespace job {
namespace {

// The system's message for an error number, in the C locale the programs run in.
std::string_view reason(int error) {
  return std::strerror(error != 0 ? error : EIO);
}

// Exit statuses of a run.
constexpr int kCantOpenOrRead = 2;
constexpr int kCantWrite = 3;

struct RunEnd {
  int status = 0;
  bool finished = false;  // every argument was taken; false after -h or an error
  bool told = false;      // the run's end has been reported already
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
    if (const std::optional<int> status = long_option(args)) return {*status, false};
    if (const std::optional<int> status = default_options()) return {*status, false};
    int files_named = 0;
    std::optional<std::size_t> last_file;  // where the last file (or "-") stands in args
    bool only_files = false;               // after "--"
    for (std::size_t i = 0; i < args.size(); ++i) {
      const std::string_view arg = args[i];
      const bool option = !only_files && arg.size() > 1 && arg[0] == '-';
      if (option && arg == "--") {
        only_files = true;
      } else if (option && arg[1] == '-') {
        messages_.invalid_option(arg);
        return {1, false};
      } else if (option) {
        const OptionResult result = apply_option(settings_, args, i);
        if (result.outcome == OptionOutcome::HELP) {
          messages_.usage(settings_);
          return {0, false};
        }
        if (result.outcome == OptionOutcome::INVALID) {
          messages_.invalid_option(arg);
          return {1, false};
        }
        i = result.last;
      } else {
        ++files_named;
        last_file = i;
        const int status = arg == "-" ? stdin_job() : file_job(arg);
        if (status != 0) return {status, false, refused_terminal_};
      }
    }
    if (files_named == 0) {
      const int status = stdin_job();
      if (status != 0) return {status, false, refused_terminal_};
    }
    if (last_file && *last_file + 1 < args.size()) {
      std::string rest;
      for (std::size_t i = *last_file + 1; i < args.size(); ++i) {
        if (!rest.empty()) rest += ' ';
        rest.append(args[i]);
      }
      messages_.options_after_last_file(rest);
    }
    return {0, true};
  }

 private:
  // --help or --version anywhere among the arguments (not as a title, not after "--") is all
  // the run does; the status then, or nothing.
  std::optional<int> long_option(std::span<const std::string_view> args) {
    JobSettings scratch;
    for (std::size_t i = 0; i < args.size(); ++i) {
      const std::string_view arg = args[i];
      if (arg == "--") break;
      if (arg == "--help") {
        messages_.usage(settings_, io_.out);
        return 0;
      }
      if (arg == "--version") {
        messages_.version(io_.out);
        return 0;
      }
      // Skip the argument an option takes, such as the title after -t.
      if (arg.size() > 1 && arg[0] == '-' && arg[1] != '-') {
        const OptionResult result = apply_option(scratch, args, i);
        if (result.outcome != OptionOutcome::INVALID) i = result.last;
      }
    }
    return std::nullopt;
  }

  // The options of FOLIOSET_OPTIONS, split at runs of spaces and tabs, each one that stands
  // alone. The status when they end the run, or nothing.
  std::optional<int> default_options() {
    std::vector<std::string_view> pieces;
    const std::string_view text = io_.default_options;
    for (std::size_t i = 0; i < text.size();) {
      if (text[i] == ' ' || text[i] == '\t') {
        ++i;
        continue;
      }
      const std::size_t end = std::min(text.find_first_of(" \t", i), text.size());
      pieces.push_back(text.substr(i, end - i));
      i = end;
    }
    for (std::size_t i = 0; i < pieces.size(); ++i) {
      const std::string_view piece = pieces[i];
      const bool option = piece.size() > 1 && piece[0] == '-' && piece[1] != '-';
      const OptionResult result =
          option ? apply_option(settings_, pieces, i) : OptionResult{OptionOutcome::INVALID, i};
      if (result.outcome == OptionOutcome::HELP) {
        messages_.usage(settings_);
        return 0;
      }
      if (result.outcome == OptionOutcome::INVALID || result.last != i) {
        messages_.invalid_default_option(piece);
        return 1;
      }
    }
    return std::nullopt;
  }

  // A job is about to start: false, with the message, when standard output is the user's own
  // terminal.
  bool may_print() {
    if (jobs_started_++ > 0 || !io_.out_is_own_terminal) return true;
    messages_.output_is_terminal();
    refused_terminal_ = true;
    return false;
  }

  bool open_input(std::string_view name, input::InputStream::Mode mode) {
    if (io_.files != nullptr) {
      const auto found = io_.files->find(name);
      if (found == io_.files->end()) {
        open_error_ = ENOENT;
        return false;
      }
      input_.attach_memory(found->second, true, mode);
      return true;
    }
    const std::string path(name);
    if (input_.open_file(path.c_str(), mode)) return true;
    open_error_ = input_.error();
    return false;
  }

  // The code a job's file name and title are read in, for an input read in `code`: a UTF-16
  // text's are UTF-8, as its twin in UTF-8 reads them.
  static encoding::KanjiCode name_code(encoding::KanjiCode code) {
    switch (code) {
      case encoding::KanjiCode::EUC:
      case encoding::KanjiCode::SJIS:
      case encoding::KanjiCode::JIS:
      case encoding::KanjiCode::UTF8:
        return code;
      case encoding::KanjiCode::UTF16:
        return encoding::KanjiCode::UTF8;
    }
    return code;
  }

  // The settings of the job on the input attached, which is read in `code` (for this job only;
  // a two-page dump of JIS runs as EUC), with the title in the code the printer reads. Without a
  // -t title, a file's title is its name after the last '/', found in the code of the input's
  // names before a two-page JIS dump turns to EUC; a UTF-8 title is converted, so the page
  // writer sees the printer's code.
  JobSettings job_settings(std::optional<std::string_view> file_name, encoding::KanjiCode code) {
    JobSettings job = settings_;
    job.kanji_code = code;
    normalise_settings(job);
    const encoding::KanjiCode names = name_code(code);
    // A file name, or a -t title, that reads as UTF-8 is taken as UTF-8, the system's code for
    // names, whatever the code of the text; but not where the locale names a legacy code.
    bool utf8 = names == encoding::KanjiCode::UTF8 || (io_.title_utf8 && job.title_given);
    if (file_name && !job.title_given) {
      const std::string_view tail = encoding::file_title(*file_name, encoding::KanjiCode::UTF8);
      utf8 = utf8 || (!io_.legacy_locale && encoding::looks_like_utf8(tail, false));
      job.title = utf8 ? tail : encoding::file_title(*file_name, names);
    } else if (job.title_given) {
      utf8 = utf8 || (!io_.legacy_locale && encoding::looks_like_utf8(job.title, false));
    }
    // A UTF-8 title is converted to the code the printer reads, for a job in any code.
    if (utf8) {
      title_text_ = encoding::sjis_to_code(encoding::utf8_title_to_sjis(job.title), job.kanji_code);
      job.title = title_text_;
    }
    return job;
  }

  // Prints the input attached, and returns the run's status so far. Set-up's normalisation of
  // the settings holds for the later files too. A job that met a read error is still complete,
  // but ends the run; so does one whose output could not be written, which the flush shows
  // before the next input is opened.
  int print(std::optional<std::string_view> file_name) {
    std::optional<encoding::KanjiCode> found;
    if (settings_.detect_code) found = input::detect_input_code(input_);
    messages_.printing(file_name.value_or("stdin"), found);
    // Without -ka, a byte-order mark may still say which form of Unicode a -ku text is in.
    const encoding::KanjiCode code =
        found ? *found : input::code_as_marked(input_, settings_.kanji_code);
    normalise_settings(settings_);
    const JobSettings job = job_settings(file_name, code);
    JobPlan plan = plan_job(job, date_stamp_);
    plan.pages.sheets = &messages_;  // the front end hears of each sheet sent
    const JobReport report = print_file(plan, input_, out_);
    input_.close();  // a descriptor the stream did not open stays open
    out_.flush();
    messages_.printed(file_name.value_or("stdin"), report);
    if (report.read_failed) {
      messages_.cant_read(file_name.value_or("stdin"), reason(input_.error()));
      return kCantOpenOrRead;
    }
    return out_.failed() ? kCantWrite : 0;
  }

  int file_job(std::string_view name) {
    if (!may_print()) return kCantWrite;
    if (!open_input(name, input_mode())) {
      messages_.cant_open(name, reason(open_error_));
      return kCantOpenOrRead;
    }
    return print(name);
  }

  int stdin_job() {
    if (!may_print()) return kCantWrite;
    if (io_.stdin_data) {
      input_.attach_memory(*io_.stdin_data, true, input_mode());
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
  int jobs_started_ = 0;
  bool refused_terminal_ = false;
  int open_error_ = 0;  // why the last input could not be opened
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
  if (status == kCantWrite && !end.told) messages.cant_write();
  if (status == 0 && end.finished) messages.done();
  return status;
}

int run(std::span<const std::string_view> args, Build build, RunIO& io) {
  const auto messages = make_messages(build, io.err);
  return run(args, *messages, io);
}

}  // namespace job
