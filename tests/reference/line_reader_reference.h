// The reference line reader: the line reader's rules applied naively, for the unit tests and the
// line reader fuzzer to compare the real one with. It reads a plain array one byte at a time,
// keeps the line as a list of stored items and rebuilds the text from them. Slow and obvious on
// purpose; it shares no code and no table with the reader, so a fault in either shows as a
// difference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/kanji.h"
#include "reference/escaped.h"

namespace reference {

struct ReaderConfig {
  encoding::KanjiCode code = encoding::KanjiCode::SJIS;
  int32_t chars_per_line = 10;  // half-width columns of a printed line, numbers included
  int32_t tab_width = 4;        // half-width columns between tab stops
  bool line_numbers = false;
  bool regular = true;  // the input is a disk file; false: a pipe
  bool strip_escapes = false;
};

// What the input stream delivers in text mode for the bytes `raw`: CR LF as LF; on a disk file a
// final Ctrl-Z is dropped, on a pipe the first Ctrl-Z ends the input.
std::string text_mode(std::string_view raw, bool regular);

// Where two printed lines first differ, and both lines, for failure messages.
std::string describe_difference(std::string_view expected, std::string_view actual);

class LineReader {
 public:
  // A job's reader: line 1, no carried tab, outside a JIS kanji run.
  LineReader(std::string_view raw, const ReaderConfig& config);

  // The next printed line with its prefix, or false at the end of the input.
  bool read_line(std::string& line);

  int32_t line_number() const { return line_number_; }
  bool kanji_in() const { return kanji_in_; }
  // Geta marks stored so far, each counted when stored (one a backspace removed included).
  int64_t geta_marks() const { return geta_marks_; }
  bool is_form_feed_line() const { return form_feed_line_; }

 private:
  struct Item {
    std::string bytes;
    int32_t columns;  // 0 for a shift code
  };

  int get();
  int peek(std::size_t ahead) const;
  std::string text() const;
  std::size_t stored() const;
  void store(std::string bytes, int32_t columns);
  void store_shift(const char* code);

  std::string input_;
  std::size_t at_ = 0;
  ReaderConfig config_;
  int32_t line_width_;  // columns for the text, prefix excluded
  int32_t line_number_ = 1;
  bool at_line_start_ = true;
  int32_t tab_carry_ = 0;
  bool kanji_in_ = false;
  bool form_feed_line_ = false;
  int64_t geta_marks_ = 0;
  int32_t columns_ = 0;  // columns of the line being built
  std::string prefix_;
  std::vector<Item> items_;
};

}  // namespace reference
