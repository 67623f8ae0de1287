/*
 * Models the line reader over a text-mode copy of the input, read one byte at a time. read_line
 * stores each printed line as items, each with its bytes, its column count and whether it is a
 * shift code, after an optional number prefix, and returns their concatenation. The position, line
 * number, start-of-line flag, tab spaces owed and JIS shift state persist across calls. A line
 * ends at LF, a form feed, the end of input, the column width or the byte limit.
 */
#include "line_reader_reference.h"

#include <cstdio>

namespace reference {
namespace {

constexpr int END = -1;
// Compared with stored(), which counts the prefix and every item, before each byte is read.
constexpr std::size_t kByteLimit = 990;  // a line this long ends before the next byte

// CR LF becomes LF and a Ctrl-Z that is the very last byte is dropped, as a disk file reads.
std::string text_mode(std::string_view raw) {
  std::string text;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    // Only CR directly before LF is folded, so "a\r\r\n" becomes "a\r\n".
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') {
      text += '\n';
      ++i;
    } else if (raw[i] == '\x1a' && i + 1 == raw.size()) {
      break;
    } else {
      text += raw[i];
    }
  }
  return text;
}

bool between(int c, int low, int high) {
  return c >= low && c <= high;
}

}  // namespace

LineReader::LineReader(std::string_view input, const LineReaderConfig& config)
    : input_(text_mode(input)), config_(config) {}

int LineReader::get() {
  if (at_ >= input_.size()) return END;
  // Returned as 0 to 255, so a byte such as 0xFF never equals END.
  return static_cast<unsigned char>(input_[at_++]);
}

int LineReader::peek(std::size_t ahead) const {
  if (at_ + ahead >= input_.size()) return END;
  return static_cast<unsigned char>(input_[at_ + ahead]);
}

std::string LineReader::text() const {
  std::string line = prefix_;
  for (const Item& item : items_) line += item.bytes;
  return line;
}

std::size_t LineReader::stored() const {
  std::size_t size = prefix_.size();
  for (const Item& item : items_) size += item.bytes.size();
  return size;
}

void LineReader::store_shift(const char* code) {
  // A shift directly after a shift replaces it. Shift items have zero columns, and backspace never
  // removes them.
  if (!items_.empty() && items_.back().shift) items_.pop_back();
  items_.push_back({code, 0, true});
}

bool LineReader::read_line(std::string& line) {
  prefix_.clear();
  if (config_.line_numbers) {
    if (at_line_start_) {
      // 10000 prints as "0000: ", 10001 as "0001: ".
      if (line_number_ > 9999) line_number_ -= 10000;
      char number[16];
      std::snprintf(number, sizeof number, "%04d: ", line_number_);
      prefix_ = number;
    } else {
      prefix_ = "      ";
    }
  }
  items_.clear();
  int columns = 0;
  // Spaces owed by a tab cut at the previous line's end. Width 10 and tab 4: a tab at column 9
  // fills column 10, and 10 % 4 = 2 leaves 2 to carry.
  for (; tab_carry_ > 0; --tab_carry_) {
    items_.push_back({" ", 1, false});
    ++columns;
  }
  at_line_start_ = false;

  while (columns < config_.line_width) {
    if (stored() >= kByteLimit) break;
    const int c = get();
    if (c == END) {
      // A line holding only shift items also has zero columns, so it is dropped here.
      if (columns == 0) return false;
      line = text();
      return true;
    }
    if (c == '\n') {
      ++line_number_;
      at_line_start_ = true;
      line = text();
      return true;
    }
    // A form feed does not advance the line number, so the next line keeps it. A following LF is
    // taken by the form-feed line and does advance it.
    if (c == '\f') {
      at_line_start_ = true;
      if (!items_.empty()) {
        --at_;  // the form feed opens the next call
        line = text();
        return true;
      }
      line = prefix_ + "\f";
      if (peek(0) == '\n') {
        get();
        ++line_number_;
      }
      return true;
    }
    if (c == '\t') {
      do {
        items_.push_back({" ", 1, false});
        ++columns;
      } while (columns % config_.tab_width != 0 && columns < config_.line_width);
      if (columns % config_.tab_width != 0) {
        tab_carry_ = config_.tab_width - columns % config_.tab_width;
      }
      continue;
    }
    if (c == '\b') {
      // Removes only the last non-shift item, freeing all its columns.
      if (!items_.empty() && !items_.back().shift) {
        columns -= items_.back().columns;
        items_.pop_back();
      }
      continue;
    }

    int width = 0;  // 0: one byte; 1 or 2: a pair of that many columns
    switch (config_.kanji_code) {
      case job::KanjiCode::SJIS:
        if (between(c, 0x81, 0x9F) || between(c, 0xE0, 0xFC)) width = 2;
        break;
      case job::KanjiCode::EUC:
        if (c == 0x8E) width = 1;
        if (between(c, 0x90, 0x9F) || between(c, 0xA1, 0xFE)) width = 2;
        break;
      case job::KanjiCode::JIS:
        if (c == 0x1B && peek(0) == '$' && (peek(1) == '@' || peek(1) == 'B')) {
          at_ += 2;
          kanji_in_ = true;
          store_shift("\x1bn");
          continue;
        }
        if (c == 0x1B && peek(0) == '(' && (peek(1) == 'B' || peek(1) == 'H' || peek(1) == 'J')) {
          at_ += 2;
          kanji_in_ = false;
          store_shift("\x0f");
          continue;
        }
        // Inside a run every other byte leads a two-column pair.
        if (kanji_in_) width = 2;
        break;
    }
    if (width == 0) {
      items_.push_back({std::string(1, static_cast<char>(c)), 1, false});
      ++columns;
      continue;
    }
    if (columns + width > config_.line_width) {
      // The lead is read again on the next call, so a pair never splits across lines.
      --at_;  // the pair opens the continuation line
      line = text();
      return true;
    }
    const int trail = get();
    if (trail == END) {
      if (columns == 0) return false;
      line = text();
      return true;
    }
    items_.push_back({{static_cast<char>(c), static_cast<char>(trail)}, width, false});
    columns += width;
  }

  // A full line, or one that reached the byte limit: one byte of look-ahead.
  line = text();
  const int next = peek(0);
  if (next == '\n') {
    get();
    ++line_number_;
    at_line_start_ = true;
  }
  // Tab spaces are owed only to a continuation of the same source line.
  if (next == '\n' || next == '\f' || next == END) tab_carry_ = 0;
  return true;
}

}  // namespace reference
