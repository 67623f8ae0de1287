// Job settings: every user choice of the command line, its defaults and ranges.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace printer {
class Sink;
}

namespace job {

enum class PaperSize : int { B4 = 0, A4 = 1 };
enum class KanjiCode : int { EUC = 0, SJIS = 1, JIS = 2 };
enum class FontSize : int { MEDIUM = 0, LARGE = 1, SMALL = 2 };

// The two programs differ only in their messages.
enum class Build { STANDARD, SILENT };

struct JobSettings {
  PaperSize paper = PaperSize::A4;
  bool landscape = true;            // only consulted for A4
  int32_t columns = 2;              // logical pages per sheet, 1 to 3
  KanjiCode kanji_code = KanjiCode::SJIS;
  FontSize font_size = FontSize::MEDIUM;
  int32_t char_pitch = 127;         // 0.01 mm, advance of one half-width character
  int32_t tab_width = 4;            // half-width columns between tab stops
  int32_t start_page = 1;           // first sheet printed, counted from 1
  int32_t end_page = 30000;         // last sheet printed
  int32_t copies = 1;
  bool line_numbers = false;
  bool lips3 = false;
  bool dump_mode = false;
  std::string_view title = "stdin";  // refers into the argument list, never owned
  int32_t title_width = 0;           // display width of title, half-width columns
  std::string_view date_stamp;       // 24 characters and a line feed, set once per run
};

// Thrown to end the run with a status; the entry point turns it into the exit status.
struct Exit {
  int status;
};

// The two banner lines, written at start by the standard build and by the silent build's usage.
void write_banner(Build build, printer::Sink& err);

// Writes the usage text with the current tab, page and copy values.
void print_help(const JobSettings& settings, Build build, printer::Sink& err);

// Applies the option at args[position] and returns the position of the last argument it used.
// Throws Exit for -h/-H/-? (status 0) and for an invalid option (status 1).
std::size_t apply_option(JobSettings& settings, bool& title_given,
                         std::span<const std::string_view> args, std::size_t position,
                         Build build, printer::Sink& err);

}  // namespace job
