#include "cups/filter_messages.h"

#include <cstdio>
#include <string>

namespace cups {

void write_line(lips::Sink& err, std::string_view prefix, std::string_view text) {
  constexpr std::size_t kLongestText = 512;  // bytes
  std::string message(prefix);
  for (const char c : shortened(text, kLongestText)) {
    const auto byte = static_cast<unsigned char>(c);
    message += byte < 0x20 || byte == 0x7F ? '?' : c;
  }
  message += '\n';
  err.write(message);
}

void FilterMessages::printing(std::string_view name, std::optional<encoding::KanjiCode> found) {
  line("DEBUG: ", job_line("Printing ", name, found));
}

void FilterMessages::printed(std::string_view, const job::JobReport& report) {
  if (report.geta_marks == 0) return;
  std::string text = "Characters printed as geta marks (no printable form): ";
  text += std::to_string(report.geta_marks);
  if (report.input_looks_utf8) text += " (the input looks like UTF-8: choose FolioCode UTF-8)";
  line("INFO: ", text);
}

// The filter never asks for the usage text; an argument list that did would be a fault here.
void FilterMessages::usage(const job::JobSettings&, lips::Sink&) {
  line("ERROR: ", "The filter's arguments asked for the usage text");
}

void FilterMessages::cant_open(std::string_view name, std::string_view reason) {
  line("ERROR: Can't open ", std::string(name) + ": " + std::string(reason));
}

void FilterMessages::cant_read(std::string_view name, std::string_view reason) {
  line("ERROR: Can't read ", std::string(name) + ": " + std::string(reason));
}

void FilterMessages::invalid_option(std::string_view argument) {
  for (std::size_t i = 0; i < mapping_.args.size(); ++i) {
    if (mapping_.args[i] == argument && !mapping_.origins[i].empty()) {
      return line("ERROR: Value out of range: ", mapping_.origins[i]);
    }
  }
  line("ERROR: Invalid option ", argument);
}

void FilterMessages::cant_write() {
  line("ERROR: ", "Can't write the printer stream");
}

void FilterMessages::sheet_finished(int32_t sheets) {
  char text[40];
  const int length = std::snprintf(text, sizeof text, "PAGE: %d %d\n", sheets, mapping_.copies);
  err_.write(text, static_cast<std::size_t>(length));
}

}  // namespace cups
