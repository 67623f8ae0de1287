// What the programs tell the user on standard error. The standard build reports its progress;
// the silent build writes only errors and the usage text.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "encoding/kanji.h"
#include "job/print_file.h"
#include "job/settings.h"
#include "lips/sink.h"
#include "page/page_writer.h"

namespace job {

enum class Build { STANDARD, SILENT };

// Also the observer of the sheets each job ends: the standard and silent builds ignore them.
class Messages : public page::SheetObserver {
 public:
  explicit Messages(lips::Sink& err) : err_(err) {}
  virtual ~Messages() = default;

  virtual void start() {}  // the run begins
  // A job begins: its file name, or "stdin", and the code found in its input when the run
  // detects codes.
  virtual void printing(std::string_view, std::optional<encoding::KanjiCode>) {}
  virtual void printed(std::string_view, const JobReport&) {}  // the job of a name ended
  virtual void done() {}                                       // every job printed
  // A job ended a sheet in its page range.
  void sheet_finished(int32_t) override {}
  // Arguments after the last file named, which changed nothing.
  virtual void options_after_last_file(std::string_view) {}
  // The usage text with the current tab, page and copy values, to `to` (standard error for -h,
  // standard output for --help).
  virtual void usage(const JobSettings& settings, lips::Sink& to) = 0;
  void usage(const JobSettings& settings) { usage(settings, err_); }
  // The program's name and version and a newline, for --version.
  void version(lips::Sink& to);

  // Errors; virtual so that a front end can word them its own way. `reason` is the system's
  // message for the error.
  virtual void cant_open(std::string_view name, std::string_view reason);
  // A job's input ended on a read error.
  virtual void cant_read(std::string_view name, std::string_view reason);
  virtual void invalid_option(std::string_view argument);
  // An option of FOLIOSET_OPTIONS that is invalid, or that does not stand alone.
  void invalid_default_option(std::string_view piece);
  void output_is_terminal();
  virtual void cant_write();

 protected:
  // `prefix`, the job's name and, when a code was found, " (CODE)".
  static std::string job_line(std::string_view prefix, std::string_view name,
                              std::optional<encoding::KanjiCode> found);
  virtual std::string_view program_name() const = 0;
  void write_banner(std::string_view credit_line, lips::Sink& to);
  void write_usage(const JobSettings& settings, std::string_view usage_line, lips::Sink& to);

  lips::Sink& err_;
};

class StandardMessages final : public Messages {
 public:
  using Messages::Messages;
  void start() override;
  void printing(std::string_view name, std::optional<encoding::KanjiCode> found) override;
  void printed(std::string_view name, const JobReport& report) override;
  void done() override;
  void options_after_last_file(std::string_view arguments) override;
  using Messages::usage;
  void usage(const JobSettings& settings, lips::Sink& to) override;

 private:
  std::string_view program_name() const override { return "folioset"; }
};

class SilentMessages final : public Messages {
 public:
  using Messages::Messages;
  using Messages::usage;
  void usage(const JobSettings& settings, lips::Sink& to) override;

 private:
  std::string_view program_name() const override { return "folioset.silent"; }
};

std::unique_ptr<Messages> make_messages(Build build, lips::Sink& err);

}  // namespace job
