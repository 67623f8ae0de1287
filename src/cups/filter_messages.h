// The filter's messages: lines that cupsd reads from standard error, "ERROR: " for what ends a
// job, "INFO: " for what the user may want to know, "DEBUG: " for the error log alone.
#pragma once

#include <string_view>

#include "cups/filter_options.h"
#include "job/messages.h"

namespace cups {

// A line with its prefix: the text's control bytes as '?', so that it stays one line, and a text
// longer than cupsd's messages need cut short.
void write_line(lips::Sink& err, std::string_view prefix, std::string_view text);

class FilterMessages final : public job::Messages {
 public:
  // `mapping` names the CUPS option behind each argument, for the errors about them.
  FilterMessages(lips::Sink& err, const Mapping& mapping) : Messages(err), mapping_(mapping) {}

  void printing(std::string_view name, std::optional<encoding::KanjiCode> found) override;
  void printed(std::string_view name, const job::JobReport& report) override;
  using job::Messages::usage;
  void usage(const job::JobSettings& settings, lips::Sink& to) override;
  void cant_open(std::string_view name, std::string_view reason) override;
  void cant_read(std::string_view name, std::string_view reason) override;
  void invalid_option(std::string_view argument) override;
  void cant_write() override;
  // "PAGE: N C" for each sheet sent, C the copies the printer makes, for CUPS's accounting.
  void sheet_finished(int32_t sheets) override;

  void line(std::string_view prefix, std::string_view text) { write_line(err_, prefix, text); }

 private:
  std::string_view program_name() const override { return "folioset-cups"; }
  const Mapping& mapping_;
};

}  // namespace cups
