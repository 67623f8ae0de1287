#include "reference/line_reader_reference.h"

#include <cstdio>
#include <utility>

namespace reference {
namespace {

constexpr int END = -1;
constexpr std::size_t kByteLimit = 990;  // a line holding this many bytes ends before the next

bool between(int c, int low, int high) {
  return c >= low && c <= high;
}

}  // namespace

std::string text_mode(std::string_view raw, bool regular) {
  std::string text;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r' && i + 1 < raw.size() && raw[i + 1] == '\n') {
      text += '\n';
      ++i;
    } else if (raw[i] == '\x1a' && (!regular || i + 1 == raw.size())) {
      break;
    } else {
      text += raw[i];
    }
  }
  return text;
}

std::string describe_difference(std::string_view expected, std::string_view actual) {
  std::size_t at = 0;
  while (at < expected.size() && at < actual.size() && expected[at] == actual[at]) ++at;
  return "first difference at byte " + std::to_string(at) + " (sizes " +
         std::to_string(expected.size()) + " and " + std::to_string(actual.size()) +
         ")\n  reference: " + escaped(expected) + "\n  reader:    " + escaped(actual);
}

LineReader::LineReader(std::string_view raw, const ReaderConfig& config)
    : input_(text_mode(raw, config.regular)),
      config_(config),
      line_width_(config.chars_per_line - (config.line_numbers ? 6 : 0)) {}

int LineReader::get() {
  if (at_ >= input_.size()) return END;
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

void LineReader::store(std::string bytes, int32_t columns) {
  items_.push_back({std::move(bytes), columns});
  columns_ += columns;
}

// A shift code directly after another one replaces it.
void LineReader::store_shift(const char* code) {
  if (!items_.empty() && items_.back().columns == 0) items_.pop_back();
  store(code, 0);
}

bool LineReader::read_line(std::string& line) {
  form_feed_line_ = false;
  if (line_number_ > 9999) line_number_ -= 10000;
  prefix_.clear();
  if (config_.line_numbers) {
    if (at_line_start_) {
      char number[16];
      std::snprintf(number, sizeof number, "%04d: ", static_cast<int>(line_number_));
      prefix_ = number;
    } else {
      prefix_ = "      ";
    }
  }
  items_.clear();
  columns_ = 0;
  for (; tab_carry_ > 0; --tab_carry_) store(" ", 1);
  at_line_start_ = false;

  while (columns_ < line_width_) {
    if (stored() >= kByteLimit) break;
    const int c = get();
    if (c == END) {
      // Shift codes alone do not make a last line.
      if (columns_ == 0) return false;
      line = text();
      return true;
    }
    if (c == '\n') {
      ++line_number_;
      at_line_start_ = true;
      line = text();
      return true;
    }
    if (c == '\f') {
      at_line_start_ = true;
      if (!items_.empty()) {
        --at_;  // the form feed opens the next call
        line = text();
        return true;
      }
      line = prefix_ + "\f";
      form_feed_line_ = true;
      if (peek(0) == '\n') {
        get();
        ++line_number_;
      }
      return true;
    }
    if (c == '\t') {
      do {
        store(" ", 1);
      } while (columns_ % config_.tab_width != 0 && columns_ < line_width_);
      if (columns_ % config_.tab_width != 0) {
        tab_carry_ = config_.tab_width - columns_ % config_.tab_width;
      }
      continue;
    }
    if (c == '\b') {
      // The last character goes whole; a shift code and the line's start stop it.
      if (!items_.empty() && items_.back().columns > 0) {
        columns_ -= items_.back().columns;
        items_.pop_back();
      }
      continue;
    }

    if (config_.code == encoding::KanjiCode::JIS && c == 0x1B) {
      if (peek(0) == '$' && (peek(1) == '@' || peek(1) == 'B')) {
        at_ += 2;
        kanji_in_ = true;
        store_shift("\x1bn");
        continue;
      }
      if (peek(0) == '(' && (peek(1) == 'B' || peek(1) == 'H' || peek(1) == 'J')) {
        at_ += 2;
        kanji_in_ = false;
        store_shift("\x0f");
        continue;
      }
    }

    if (c == 0x1B && config_.strip_escapes) {
      // A terminal escape sequence prints as nothing; the byte that ends it short is read again.
      const int first = peek(0);
      if (first == '[') {
        ++at_;
        while (between(peek(0), 0x30, 0x3F)) ++at_;
        while (between(peek(0), 0x20, 0x2F)) ++at_;
        if (between(peek(0), 0x40, 0x7E)) ++at_;
      } else if (first == ']' || first == 'P' || first == 'X' || first == '^' || first == '_') {
        ++at_;
        while (true) {
          const int s = peek(0);
          if (s == END) break;
          if (s == 0x07) {
            ++at_;
            break;
          }
          if (s == 0x1B && peek(1) == '\\') {
            at_ += 2;
            break;
          }
          if (s < 0x20 || s == 0x7F) break;
          ++at_;
        }
      } else {
        while (between(peek(0), 0x20, 0x2F)) ++at_;
        if (between(peek(0), 0x30, 0x7E)) ++at_;
      }
      continue;
    }

    // What the byte stands for: the bytes stored, their columns, and whether the byte after it
    // is taken as its second byte.
    // A fixed array rather than a string: GCC 12 warns falsely at -O3 on short string copies.
    char bytes[3] = {static_cast<char>(c), 0, 0};
    std::size_t size = 1;
    int32_t width = 1;
    bool pair = false;
    bool geta = false;
    int skip = 0;  // bytes after it that the geta mark takes too (a JIS X 0212 character)
    const int next = peek(0);
    const bool sjis = config_.code == encoding::KanjiCode::SJIS;
    const bool euc = config_.code == encoding::KanjiCode::EUC;
    const bool jis = config_.code == encoding::KanjiCode::JIS;
    if (jis && kanji_in_) {
      // A pair is two bytes 0x21-0x7E; a space is a space; anything else is a geta mark.
      if (c == ' ') {
        width = 1;
      } else if (between(c, 0x21, 0x7E) && between(next, 0x21, 0x7E)) {
        pair = true;
        width = 2;
      } else {
        geta = true;
      }
    } else if (c < 0x20 || c == 0x7F) {
      // Caret notation: never sent to the printer as it came.
      bytes[0] = '^';
      bytes[1] = static_cast<char>(c ^ 0x40);
      size = 2;
      width = 2;
    } else if (c < 0x80) {
      // Printable ASCII: itself.
    } else if (sjis && (between(c, 0x81, 0x9F) || between(c, 0xE0, 0xFC))) {
      // A lead takes only a second byte its code accepts; else it is a geta mark, and the byte
      // after it (not taken) is read again.
      pair = between(next, 0x40, 0xFC) && next != 0x7F;
      geta = !pair;
      width = 2;
    } else if (sjis && between(c, 0xA1, 0xDF)) {
      // Half-width kana: itself.
    } else if (euc && c == 0x8E) {
      pair = between(next, 0xA1, 0xDF);
      geta = !pair;
      width = pair ? 1 : 2;
    } else if (euc && between(c, 0xA1, 0xFE)) {
      pair = between(next, 0xA1, 0xFE);
      geta = !pair;
      width = 2;
    } else if (euc && c == 0x8F) {
      // SS3 and two bytes 0xA1-0xFE: one geta mark for all three; else the mark alone.
      geta = true;
      if (between(next, 0xA1, 0xFE) && between(peek(1), 0xA1, 0xFE)) skip = 2;
    } else if (jis && between(c, 0xA1, 0xDF)) {
      // 8-bit half-width kana outside a kanji run: itself.
    } else {
      geta = true;  // any other 8-bit byte
    }
    std::string mark;
    if (geta) {
      mark = sjis ? "\x81\xac" : euc ? "\xa2\xae" : kanji_in_ ? "\x22\x2e" : "\x1bn\x22\x2e\x0f";
      width = 2;
    }
    if (columns_ + width > line_width_) {
      --at_;  // the character opens the continuation line whole
      line = text();
      return true;
    }
    if (pair) bytes[size++] = static_cast<char>(get());
    at_ += static_cast<std::size_t>(skip);
    if (geta) ++geta_marks_;
    store(geta ? mark : std::string(bytes, size), width);
  }

  // A full line, or one that reached the byte limit: a line feed right after it belongs to it,
  // and owed tab spaces go only to a continuation of the same source line.
  line = text();
  const int next = peek(0);
  if (next == '\n') {
    get();
    ++line_number_;
    at_line_start_ = true;
  }
  if (next == '\n' || next == '\f' || next == END) tab_carry_ = 0;
  return true;
}

}  // namespace reference
