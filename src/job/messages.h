// What the programs tell the user on standard error. The standard build reports its progress;
// the silent build writes only errors and the usage text.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "encoding/detect.h"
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

  virtual void start() {}                       // the run begins
  // A job begins: its file name, or "stdin", and the code found in its input when the run
  // detects codes.
  virtual void printing(std::string_view, std::optional<encoding::DetectedCode>) {}
  virtual void printed(std::string_view, const JobReport&) {}  // the job of a name ended
  virtual void done() {}                        // every job printed
  // A job ended a sheet in its page range.
  void sheet_finished(int32_t) override {}
  // The usage text with the current tab, page and copy values.
  virtual void usage(const JobSettings& settings) = 0;

  // Errors; virtual so that a front end can word them its own way.
  virtual void cant_open(std::string_view name);
  virtual void cant_read(std::string_view name);  // a job's input ended on a read error
  virtual void invalid_option(std::string_view argument);
  virtual void cant_write();

 protected:
  // `prefix`, the job's name and, when a code was found, " (CODE)".
  static std::string job_line(std::string_view prefix, std::string_view name,
                              std::optional<encoding::DetectedCode> found);
  void write_banner(std::string_view credit_line);
  void write_usage(const JobSettings& settings, std::string_view usage_line);

  lips::Sink& err_;
};

class StandardMessages final : public Messages {
 public:
  using Messages::Messages;
  void start() override;
  void printing(std::string_view name, std::optional<encoding::DetectedCode> found) override;
  void printed(std::string_view name, const JobReport& report) override;
  void done() override;
  void usage(const JobSettings& settings) override;
};

class SilentMessages final : public Messages {
 public:
  using Messages::Messages;
  void usage(const JobSettings& settings) override;
};

std::unique_ptr<Messages> make_messages(Build build, lips::Sink& err);

}  // namespace job
