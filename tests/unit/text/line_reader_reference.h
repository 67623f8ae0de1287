// A deliberately naive model of the line reader, for comparison with the real one: it reads a
// plain array one byte at a time, keeps the line as a list of stored items and rebuilds the text
// from them. Slow and obvious on purpose; it shares no code with the reader.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "job/settings.h"

namespace reference {

struct LineReaderConfig {
  job::KanjiCode kanji_code = job::KanjiCode::SJIS;
  int line_width = 10;  // columns for the text, prefix excluded
  int tab_width = 4;
  bool line_numbers = false;
};

class LineReader {
 public:
  // `input` is what the file holds; the model applies the text-mode translation of a disk file
  // itself (CR LF read as LF, a final Ctrl-Z dropped).
  LineReader(std::string_view input, const LineReaderConfig& config);

  // The next printed line with its prefix, or false at the end of the input.
  bool read_line(std::string& line);

  int line_number() const { return line_number_; }
  bool kanji_in() const { return kanji_in_; }

 private:
  struct Item {
    std::string bytes;
    int columns;
    bool shift;
  };

  int get();
  int peek(std::size_t ahead) const;
  std::string text() const;
  std::size_t stored() const;
  void store_shift(const char* code);

  std::string input_;
  std::size_t at_ = 0;
  LineReaderConfig config_;
  int line_number_ = 1;
  bool at_line_start_ = true;
  int tab_carry_ = 0;
  bool kanji_in_ = false;
  std::string prefix_;
  std::vector<Item> items_;
};

}  // namespace reference
