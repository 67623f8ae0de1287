/*
 * Turns the argument list into an Options value and holds the usage text. parse_options reads the
 * arguments once, left to right. At the first problem it records a message in error and returns,
 * so at most one complaint is reported, and -h returns at once, ignoring what follows. A value
 * after -r must pass parse_dpi, and one after -o must be a name that render::format_of accepts.
 */
#include "app/options.h"

#include "render/render.h"

namespace app {

const char* const usage_text =
    "usage: folioset-view [-l] [-o OUTPUT] [-r DPI] [FILE]\n"
    "Shows what a page printer makes of a FolioSet printer stream, read from FILE or from\n"
    "standard input.\n"
    "  -l         list the commands, one a line, with what each means\n"
    "  -o OUTPUT  draw the sheets: OUTPUT.pdf holds one page per sheet; OUTPUT.png and\n"
    "             OUTPUT.svg give one file per sheet, numbered (OUTPUT-1.png, ...)\n"
    "  -r DPI     resolution of PNG images, 10 to 600 (150)\n"
    "  -h         this help\n"
    "Exit status: 0 the stream was clean, 1 wrong usage, 2 the input could not be read,\n"
    "3 the listing or an output file could not be written, 4 the stream held unknown commands.\n";

namespace {

bool parse_dpi(const std::string& text, int& dpi) {
  // Five or more characters cannot be a number from 10 to 600, and the length cap keeps value from
  // overflowing; signs and blanks fail the digit test, so "+150" is refused.
  if (text.empty() || text.size() > 4) return false;
  int value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + (c - '0');
  }
  // "0150" gives 150 and is kept; "5" or "601" is refused and dpi keeps its earlier value.
  if (value < min_dpi || value > max_dpi) return false;
  dpi = value;
  return true;
}

}  // namespace

Options parse_options(const std::vector<std::string>& args) {
  Options options;
  bool input_given = false;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "-h" || arg == "--help") {
      options.help = true;
      return options;
    }
    if (arg == "-l") {
      options.list = true;
    } else if (arg == "-o" || arg == "-r") {
      if (i + 1 >= args.size()) {
        options.error = "option " + arg + " needs a value";
        return options;
      }
      // The value is taken by advancing i, so "-o -l" makes "-l" the output name.
      const std::string& value = args[++i];
      if (arg == "-r") {
        if (!parse_dpi(value, options.dpi)) {
          options.error = "resolution \"" + value + "\" is not a number from 10 to 600";
          return options;
        }
      } else {
        if (!render::format_of(value)) {
          options.error = "output \"" + value + "\" does not end in .pdf, .png or .svg";
          return options;
        }
        options.output = value;
      }
    } else if (arg.size() > 1 && arg[0] == '-') {
      options.error = "unknown option " + arg;
      return options;
    } else if (input_given) {
      options.error = "more than one input file";
      return options;
    } else {
      input_given = true;
      options.input = arg == "-" ? "" : arg;
    }
  }
  if (!options.list && options.output.empty()) options.error = "nothing to do: give -l or -o";
  return options;
}

}  // namespace app
