// The line reader: cuts the input of a text job into printed lines in line_buffer, expanding
// tabs, applying backspaces, wrapping wide lines, telling form feeds and numbering lines. Control
// bytes are stored in caret notation and characters with no printable form as geta marks; the
// JIS shift escapes become the line's shifts.
#pragma once

#include <cstddef>
#include <cstdint>

#include "encoding/kanji.h"
#include "encoding/pair_table.h"
#include "input/stream.h"
#include "lips/stream.h"
#include "page/line_buffer.h"

namespace text {

// A line that holds this many bytes, counting the shift codes it will be sent with, ends before
// the next byte is read, so that no input can overrun line_buffer (a tab adds at most 32 bytes,
// a JIS geta mark outside a kanji run 5, anything else at most 2).
inline constexpr std::size_t kLineByteLimit = 990;

// What read_line read.
enum class Read : int {
  LINE,       // a printed line, in line_buffer
  FORM_FEED,  // a page break; line_buffer holds only the line number's prefix
  END,        // the end of the input: no line
};

struct ReaderSettings {
  encoding::KanjiCode code = encoding::KanjiCode::SJIS;
  int32_t tab_width = 4;  // half-width columns between tab stops
  bool line_numbers = false;
  int32_t chars_per_line = 0;  // half-width columns of a printed line, numbers included
  bool strip_escapes = false;  // terminal escape sequences print as nothing
};

class LineReader {
 public:
  // Starts a job: line 1, no carried tab, outside a JIS kanji run.
  LineReader(input::InputStream& input, page::LineBuffer& line, const ReaderSettings& settings);

  // Replaces the text width that the constructor took from chars_per_line.
  void set_line_width(int32_t width) { line_width_ = width; }

  // Builds the next printed line in line_buffer, or tells a form feed or the end of the input.
  Read read_line();

  int32_t line_number() const { return line_number_; }
  // Characters stored as geta marks so far, each counted once when stored.
  int64_t geta_marks() const { return geta_marks_; }
  // JIS: whether the input stands inside a kanji run.
  bool kanji_in() const { return kanji_in_; }

 private:
  // Stored multi-byte characters or a shift, so that a backspace removes a character whole and
  // shifts do not pile up. A run of pairs of one width copied together is one item; a backspace
  // takes its characters off one at a time.
  struct Item {
    uint16_t end;     // offset just past the item in line_buffer
    uint16_t count;   // characters, each `size` bytes and `columns` wide
    uint8_t size;     // bytes of one character; 0 for a shift
    uint8_t columns;  // of one character; 0 for a shift
    uint8_t shifts;   // the line's last shifts that belong to the item (a shift, a JIS geta mark)
  };

  // The table of pairs in a JIS shift state (1: inside a kanji run).
  encoding::PairCode pair_code(int state) const {
    return state == 1                                   ? encoding::PAIRS_JIS_KANJI
           : settings_.code == encoding::KanjiCode::EUC ? encoding::PAIRS_EUC
                                                        : encoding::PAIRS_SJIS;
  }
  // Copies plain characters, tabs and pairs from the input's buffer; true when it took a line
  // feed, which ends the line.
  bool copy_run(std::size_t& pos, int32_t& columns);
  void store_shift(std::size_t pos, lips::CharSet set);
  void add_shift(std::size_t pos, lips::CharSet set);
  // Stores a two-byte item of `width` columns when it fits the line; false when it does not.
  bool store_two(std::size_t& pos, int32_t& columns, unsigned char first, unsigned char second,
                 int32_t width);
  // Stores the job's geta mark and counts it; false when it does not fit the line.
  bool store_geta(std::size_t& pos, int32_t& columns);
  void backspace(std::size_t& pos, int32_t& columns);
  // Reads past the terminal escape sequence whose ESC was just read, up to the byte that ends it.
  void skip_escape_sequence();
  Read end_at_input_end(std::size_t pos, int32_t columns);
  Read finish(std::size_t pos, Read read = Read::LINE) {
    line_.bytes[pos] = 0;
    line_.length = pos;
    return read;
  }

  input::InputStream& input_;
  page::LineBuffer& line_;
  ReaderSettings settings_;
  bool kanji_in_ = false;       // JIS shift state: inside a kanji run
  std::size_t text_start_ = 0;  // 0, or 6 with line numbers
  int32_t line_width_ = 0;      // columns for the text
  int32_t line_number_ = 1;
  int64_t geta_marks_ = 0;
  bool at_line_start_ = true;
  int32_t tab_carry_ = 0;            // spaces a tab still owes to the continuation line
  std::size_t shift_bytes_ = 0;      // bytes of the shift codes the line will be sent with
  bool plain_[2][256] = {};          // [JIS kanji run][byte]: a plain one-column character
  uint8_t pair_width_[2][256] = {};  // [JIS kanji run][byte]: columns of a pair it opens, or 0
  // [JIS kanji run]: low, span, low, span of the two ranges that hold a wide pair's bytes, a
  // lead in even bytes and a second byte in odd ones, for the block test of pairs.
  alignas(16) unsigned char pair_ranges_[2][4][16] = {};
  encoding::GetaMark geta_{};  // the geta mark in the job's code
  // items_[1] to items_[item_count_] are the line's items; items_[0] ends nowhere, so that the
  // last item can be looked at without asking first whether there is one.
  static constexpr uint16_t kNoItemEnd = 0xFFFF;
  Item items_[kLineByteLimit + 9] = {};
  std::size_t item_count_ = 0;
};

}  // namespace text
