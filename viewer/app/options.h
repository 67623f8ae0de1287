// The command line of folioset-view.
#pragma once

#include <string>
#include <vector>

namespace app {

struct Options {
  bool list = false;   // -l: the listing on standard output
  std::string output;  // -o: the file to draw the sheets into, empty for none
  int dpi = 150;       // -r: resolution of PNG images
  std::string input;   // the stream's file, empty (or "-") for standard input
  bool help = false;   // -h
  std::string error;   // what was wrong with the command line, empty when nothing
};

inline constexpr int min_dpi = 10;
inline constexpr int max_dpi = 600;

Options parse_options(const std::vector<std::string>& args);

extern const char* const usage_text;

}  // namespace app
