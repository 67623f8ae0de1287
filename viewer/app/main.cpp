// folioset-view: reads a printer stream, runs it through the printer model, and lists its
// commands or draws its sheets.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/options.h"
#include "lips/listing.h"
#include "lips/printer.h"
#include "render/render.h"

namespace {

constexpr int status_clean = 0;
constexpr int status_usage = 1;
constexpr int status_unreadable = 2;
constexpr int status_unwritable = 3;
constexpr int status_unknown = 4;

// Unknown commands reported one by one on standard error before the rest are only counted.
constexpr std::size_t reported_unknowns = 20;

bool read_all(std::FILE* file, std::string& bytes) {
  char buffer[65536];
  std::size_t n;
  while ((n = std::fread(buffer, 1, sizeof buffer, file)) > 0) bytes.append(buffer, n);
  return !std::ferror(file);
}

void report_unknowns(const std::vector<lips::Unknown>& unknowns) {
  for (std::size_t i = 0; i < unknowns.size() && i < reported_unknowns; ++i) {
    std::fprintf(stderr, "folioset-view: offset %zu: unknown (%s): %s\n", unknowns[i].offset,
                 unknowns[i].reason.c_str(), lips::hex(unknowns[i].bytes, 16).c_str());
  }
  if (unknowns.size() > reported_unknowns) {
    std::fprintf(stderr, "folioset-view: ... and %zu more\n", unknowns.size() - reported_unknowns);
  }
  if (!unknowns.empty()) {
    std::fprintf(stderr, "folioset-view: %zu unknown command%s skipped\n", unknowns.size(),
                 unknowns.size() == 1 ? "" : "s");
  }
}

}  // namespace

int main(int argc, char** argv) {
  const app::Options options = app::parse_options(std::vector<std::string>(argv + 1, argv + argc));
  if (options.help) {
    std::fputs(app::usage_text, stdout);
    return status_clean;
  }
  if (!options.error.empty()) {
    std::fprintf(stderr, "folioset-view: %s\n%s", options.error.c_str(), app::usage_text);
    return status_usage;
  }

  std::string stream;
  const std::string name = options.input.empty() ? "standard input" : options.input;
  std::FILE* file = options.input.empty() ? stdin : std::fopen(options.input.c_str(), "rb");
  const bool read = file && read_all(file, stream);
  const int error = errno;
  if (file && file != stdin) std::fclose(file);
  if (!read) {
    std::fprintf(stderr, "folioset-view: can't read %s: %s\n", name.c_str(), std::strerror(error));
    return status_unreadable;
  }

  lips::CommandObserver list;
  if (options.list) {
    list = [](const lips::Command& command, const lips::Note& note) {
      const std::string line = lips::listing_line(command, note) + "\n";
      std::fwrite(line.data(), 1, line.size(), stdout);
    };
  }
  const lips::Interpretation result = lips::interpret(stream, list);
  std::fflush(stdout);
  report_unknowns(result.unknowns);

  if (!options.output.empty()) {
    if (result.sheets.empty()) {
      std::fprintf(stderr, "folioset-view: the stream holds no sheet; nothing written\n");
    } else {
      const render::Result drawn = render::render_sheets(
          result.sheets, options.output, *render::format_of(options.output), options.dpi);
      if (!drawn.error.empty()) {
        std::fprintf(stderr, "folioset-view: can't write %s\n", drawn.error.c_str());
        return status_unwritable;
      }
    }
  }
  return result.unknowns.empty() ? status_clean : status_unknown;
}
