// folioset-view: reads a printer stream, runs it through the printer model, and lists its
// commands or draws its sheets.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/options.h"
#include "model/listing.h"
#include "model/printer.h"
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

void report_unknowns(const std::vector<model::Unknown>& unknowns) {
  for (std::size_t i = 0; i < unknowns.size() && i < reported_unknowns; ++i) {
    std::fprintf(stderr, "folioset-view: offset %zu: unknown (%s): %s\n", unknowns[i].offset,
                 model::reason(unknowns[i].refused).c_str(),
                 model::hex(unknowns[i].bytes, 16).c_str());
  }
  if (unknowns.size() > reported_unknowns) {
    std::fprintf(stderr, "folioset-view: ... and %zu more\n", unknowns.size() - reported_unknowns);
  }
  if (!unknowns.empty()) {
    std::fprintf(stderr, "folioset-view: %zu unknown command%s skipped\n", unknowns.size(),
                 unknowns.size() == 1 ? "" : "s");
  }
}

// Kanji that no installed font has are drawn as empty boxes: one warning names the first few
// and the package whose font has them all.
void report_uncovered_kanji(const std::vector<char32_t>& kanji) {
  constexpr std::size_t named = 4;
  std::string list;
  for (std::size_t i = 0; i < kanji.size() && i < named; ++i) {
    char code[16];
    std::snprintf(code, sizeof code, "%sU+%04X", i > 0 ? " " : "", static_cast<unsigned>(kanji[i]));
    list += code;
  }
  if (kanji.size() > named) list += " ...";
  std::fprintf(stderr, "folioset-view: no installed font has kanji (%s); install %s\n",
               list.c_str(), render::kanji_font_package);
}

// Flushes standard output; false, with errno set, when anything written to it was lost.
bool flush_stdout() {
  return std::fflush(stdout) == 0 && !std::ferror(stdout);
}

void report_unwritable_stdout(int error) {
  std::fprintf(stderr, "folioset-view: can't write standard output: %s\n",
               error != 0 ? std::strerror(error) : "write error");
}

}  // namespace

int main(int argc, char** argv) {
  const app::Options options = app::parse_options(std::vector<std::string>(argv + 1, argv + argc));
  if (options.help) {
    std::fputs(app::usage_text, stdout);
    if (!flush_stdout()) {
      report_unwritable_stdout(errno);
      return status_unwritable;
    }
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

  // The listing stops at the first write that fails; the drawing is still done, and the failure
  // decides the exit status.
  model::CommandObserver list;
  bool list_failed = false;
  int list_error = 0;
  if (options.list) {
    list = [&](const model::Command& command, const model::Effect& effect) {
      if (list_failed) return;
      const std::string line = model::listing_line(command, effect) + "\n";
      if (std::fwrite(line.data(), 1, line.size(), stdout) != line.size()) {
        list_failed = true;
        list_error = errno;
      }
    };
  }
  const model::Interpretation result = model::interpret(stream, list);
  if (options.list && !list_failed && !flush_stdout()) {
    list_failed = true;
    list_error = errno;
  }
  report_unknowns(result.unknowns);
  if (list_failed) report_unwritable_stdout(list_error);

  if (!options.output.empty()) {
    if (result.sheets.empty()) {
      std::fprintf(stderr, "folioset-view: the stream holds no sheet; nothing written\n");
    } else {
      const std::vector<char32_t> uncovered = render::uncovered_kanji(result.sheets);
      if (!uncovered.empty()) report_uncovered_kanji(uncovered);
      const render::Result drawn = render::render_sheets(
          result.sheets, options.output, *render::format_of(options.output), options.dpi);
      if (!drawn.error.empty()) {
        std::fprintf(stderr, "folioset-view: can't write %s\n", drawn.error.c_str());
        return status_unwritable;
      }
    }
  }
  if (list_failed) return status_unwritable;
  return result.unknowns.empty() ? status_clean : status_unknown;
}
