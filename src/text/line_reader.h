// The line reader: cuts the input of a text job into printed lines in line_buffer, expanding
// tabs, applying backspaces, wrapping wide lines, marking form feeds and numbering lines.
#pragma once

#include <cstddef>
#include <cstdint>

#include "job/job.h"

namespace text {

// A line that holds this many bytes ends before the next byte is read, so that no input can
// overrun line_buffer (a tab adds at most 32 bytes, anything else at most 2).
inline constexpr std::size_t kLineByteLimit = 990;

class LineReader {
 public:
  explicit LineReader(job::Job& job) : job_(job) {}

  // Starts a job: line 1, no carried tab, the width from the page geometry.
  void reset_line_reader();
  // Replaces the text width that reset_line_reader took from the geometry.
  void set_line_width(int32_t width) { line_width_ = width; }

  // Builds the next printed line in line_buffer; false when the input is exhausted.
  bool read_line();

  int32_t line_number() const { return line_number_; }

  // Whether the line in line_buffer is the form-feed line, a page break rather than text.
  bool is_form_feed_line() const {
    const LineBuffer& line = job_.line_buffer;
    return line.length > text_start_ && line.bytes[text_start_] == printer::FF;
  }

 private:
  // A stored multi-byte character or shift code, so that a backspace removes it whole and
  // shift codes do not pile up.
  struct Item {
    uint16_t end;      // offset just past the item in line_buffer
    uint8_t size;      // bytes
    uint8_t columns;   // 0 for a shift code
  };

  // Copies plain characters and pairs from the input's buffer; returns the bytes taken.
  std::size_t copy_run(std::size_t& pos, int32_t& columns);
  // Notes a stored byte that shifts the printer's character set.
  void note_shift(unsigned char c) {
    if (c == printer::SI || c == printer::SO || c == printer::ESC) job_.line_buffer.may_shift = true;
  }
  void store_shift(std::size_t& pos, const char* code, std::size_t size);
  void backspace(std::size_t& pos, int32_t& columns);
  bool end_at_input_end(std::size_t pos, int32_t columns);
  bool finish(std::size_t pos) {
    job_.line_buffer.bytes[pos] = 0;
    job_.line_buffer.length = pos;
    return true;
  }

  job::Job& job_;
  std::size_t text_start_ = 0;  // 0, or 6 with line numbers
  int32_t line_width_ = 0;      // columns for the text
  int32_t line_number_ = 1;
  bool at_line_start_ = true;
  int32_t tab_carry_ = 0;       // spaces a tab still owes to the continuation line
  bool plain_[2][256] = {};       // [JIS kanji run][byte]: a plain one-column character
  uint8_t pair_width_[2][256] = {};  // [JIS kanji run][byte]: columns of a pair it opens, or 0
  Item items_[kLineByteLimit + 8] = {};
  std::size_t item_count_ = 0;
};

}  // namespace text
