// Fuzz target: the line reader under every kanji code, tab width, line width, numbering setting,
// initial JIS shift state and kind of input (disk file or pipe).
//
// Input: four setting bytes, then the text.
//   byte 0: kanji code (value % 3), bit 2 line numbers, bit 3 start inside a kanji run,
//           bit 4 read the text as a pipe instead of a disk file
//   byte 1: tab width 1 to 32
//   bytes 2-3: characters per line, 54 to 380 (the range of every page geometry)
//
// What it checks, after every printed line:
// - line_buffer holds fewer than 1024 bytes and is NUL-terminated after them;
// - the line is exactly the line of a naive reference reader (below) that works on a plain
//   array, one byte at a time, keeping the line as a list of items. This is the byte accounting:
//   each input byte goes into the line, or is one of the bytes the reader consumes by design (a
//   line feed, a form feed turned into the form-feed line, a tab turned into spaces, a backspace
//   and the character it removes, a JIS shift escape turned into ESC n or SI, a shift code
//   replaced by the next one, a CR of a CR LF pair, a final Ctrl-Z, a lone lead byte at the end of
//   the input, and shift codes of a last line that holds no character). Any other lost, doubled
//   or reordered byte makes the two lines differ;
// - the JIS shift state agrees with the reference after every line;
// - the reader ends: no more printed lines than the input can make, and false again after false.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "job/job.h"
#include "printer/sink.h"
#include "printer/stream.h"
#include "text/line_reader.h"

namespace {

constexpr int kEnd = -1;
constexpr unsigned char kTab = 0x09, kBackspace = 0x08, kLineFeed = 0x0A, kFormFeed = 0x0C,
                        kReturn = 0x0D, kCtrlZ = 0x1A, kEscape = 0x1B, kShiftIn = 0x0F;

struct Config {
  job::KanjiCode kanji_code = job::KanjiCode::SJIS;
  bool line_numbers = false;
  bool kanji_in = false;
  bool pipe = false;
  int tab_width = 4;
  int chars_per_line = 107;
};

// What the input stream delivers for `raw`: CR LF as LF; on a disk file a final Ctrl-Z is not
// delivered, on a pipe the first Ctrl-Z ends the input.
std::string translate(std::string_view raw, bool pipe) {
  std::string text;
  for (std::size_t i = 0; i < raw.size(); ++i) {
    const auto c = static_cast<unsigned char>(raw[i]);
    if (c == kReturn && i + 1 < raw.size() && raw[i + 1] == static_cast<char>(kLineFeed)) {
      text += static_cast<char>(kLineFeed);
      ++i;
    } else if (c == kCtrlZ && (pipe || i + 1 == raw.size())) {
      break;
    } else {
      text += static_cast<char>(c);
    }
  }
  return text;
}

// The reader's rules, applied naively: the line is a list of items (a byte, a space, a
// two-byte character, a shift code) rebuilt into text at the end of every call.
class ReferenceReader {
 public:
  ReferenceReader(std::string_view raw, const Config& config)
      : input_(translate(raw, config.pipe)),
        config_(config),
        width_(config.chars_per_line - (config.line_numbers ? 6 : 0)),
        kanji_in_(config.kanji_in) {}

  bool read_line(std::string& line) {
    std::string prefix;
    if (config_.line_numbers) {
      char number[16];
      std::snprintf(number, sizeof number, "%04d: ", line_number_ % 10000);
      prefix = at_line_start_ ? number : "      ";
    }
    items_.clear();
    stored_ = prefix.size();
    int columns = 0;
    for (; tab_carry_ > 0; --tab_carry_) store(" ", 1, columns);
    at_line_start_ = false;
    const auto text = [&] {
      std::string all = prefix;
      for (const Item& item : items_) all += item.bytes;
      return all;
    };

    while (columns < width_ && stored_ < text::kLineByteLimit) {
      const int c = get();
      if (c == kEnd) {
        if (columns == 0) return false;
        line = text();
        return true;
      }
      if (c == kLineFeed) {
        ++line_number_;
        at_line_start_ = true;
        line = text();
        return true;
      }
      if (c == kFormFeed) {
        at_line_start_ = true;
        if (!items_.empty()) {
          unget(c);
          line = text();
          return true;
        }
        line = prefix + static_cast<char>(kFormFeed);
        const int next = get();
        if (next == kLineFeed) {
          ++line_number_;
        } else {
          unget(next);
        }
        return true;
      }
      if (c == kTab) {
        do {
          store(" ", 1, columns);
        } while (columns % config_.tab_width != 0 && columns < width_);
        if (columns % config_.tab_width != 0) {
          tab_carry_ = config_.tab_width - columns % config_.tab_width;
        }
        continue;
      }
      if (c == kBackspace) {
        // The last character goes whole; a shift code and the line's start stop it.
        if (!items_.empty() && items_.back().columns > 0) {
          columns -= items_.back().columns;
          drop_last();
        }
        continue;
      }
      const int kind = classify(static_cast<unsigned char>(c));
      if (kind == kShiftToKanji || kind == kShiftToAscii) {
        if (!items_.empty() && items_.back().columns == 0) drop_last();
        int no_columns = 0;
        store(kind == kShiftToKanji ? std::string("\x1bn") : std::string(1, kShiftIn), 0,
              no_columns);
        continue;
      }
      if (kind == 1) {
        store(std::string(1, static_cast<char>(c)), 1, columns);
        continue;
      }
      // A two-byte character, one or two columns wide.
      const int pair_columns = kind == kNarrowPair ? 1 : 2;
      if (columns + pair_columns > width_) {
        unget(c);
        line = text();
        return true;
      }
      const int trail = get();
      if (trail == kEnd) {
        if (columns == 0) return false;
        line = text();
        return true;
      }
      std::string pair{static_cast<char>(c), static_cast<char>(trail)};
      store(pair, pair_columns, columns);
    }

    line = text();
    const int next = get();
    if (next == kLineFeed) {
      ++line_number_;
      at_line_start_ = true;
    } else {
      unget(next);
    }
    if (next == kLineFeed || next == kFormFeed || next == kEnd) tab_carry_ = 0;
    return true;
  }

  bool kanji_in() const { return kanji_in_; }

 private:
  // classify() answers 1 for a one-column byte, 2 for the lead of a two-column pair, or one of:
  static constexpr int kNarrowPair = 3, kShiftToKanji = 4, kShiftToAscii = 5;

  struct Item {
    std::string bytes;
    int columns;  // 0 for a shift code
  };

  int get() {
    return at_ < input_.size() ? static_cast<unsigned char>(input_[at_++]) : kEnd;
  }
  void unget(int c) {
    if (c != kEnd) --at_;
  }
  void store(const std::string& bytes, int columns_taken, int& columns) {
    items_.push_back({bytes, columns_taken});
    stored_ += bytes.size();
    columns += columns_taken;
  }
  void drop_last() {
    stored_ -= items_.back().bytes.size();
    items_.pop_back();
  }

  int classify(unsigned char c) {
    switch (config_.kanji_code) {
      case job::KanjiCode::SJIS:
        return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC) ? 2 : 1;
      case job::KanjiCode::EUC:
        if (c == 0x8E) return kNarrowPair;
        return (c >= 0x90 && c <= 0x9F) || (c >= 0xA1 && c <= 0xFE) ? 2 : 1;
      case job::KanjiCode::JIS:
        break;
    }
    if (c == kEscape) {
      const std::size_t at = at_;
      const std::string_view rest = std::string_view(input_).substr(at, 2);
      if (rest == "$@" || rest == "$B") {
        at_ += 2;
        kanji_in_ = true;
        return kShiftToKanji;
      }
      if (rest == "(B" || rest == "(H" || rest == "(J") {
        at_ += 2;
        kanji_in_ = false;
        return kShiftToAscii;
      }
    }
    return kanji_in_ ? 2 : 1;
  }

  std::string input_;
  std::size_t at_ = 0;
  Config config_;
  int width_;
  int line_number_ = 1;
  bool at_line_start_ = true;
  int tab_carry_ = 0;
  bool kanji_in_;
  std::vector<Item> items_;
  std::size_t stored_ = 0;  // bytes of the line so far, prefix included
};

Config read_config(const uint8_t*& data, std::size_t& size) {
  uint8_t bytes[4] = {};
  for (uint8_t& byte : bytes) {
    if (size > 0) {
      byte = *data++;
      --size;
    }
  }
  Config config;
  config.kanji_code = static_cast<job::KanjiCode>(bytes[0] % 3);
  config.line_numbers = (bytes[0] & 0x04) != 0;
  config.kanji_in = (bytes[0] & 0x08) != 0;
  config.pipe = (bytes[0] & 0x10) != 0;
  config.tab_width = 1 + bytes[1] % 32;
  config.chars_per_line = 54 + ((bytes[2] << 8) | bytes[3]) % (380 - 54 + 1);
  return config;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const Config config = read_config(data, size);
  const std::string_view raw(reinterpret_cast<const char*>(data), size);

  std::string printed;
  printer::Sink sink = printer::Sink::to_string(printed);
  printer::PrinterStream out(sink);
  job::Job job(out);
  job.settings.kanji_code = config.kanji_code;
  job.settings.line_numbers = config.line_numbers;
  job.settings.tab_width = config.tab_width;
  job.geometry.chars_per_line = config.chars_per_line;
  job.kanji_in = config.kanji_in;
  // The reader takes the bytes in place: a read past their end is a sanitizer report.
  job.input.attach_memory(raw, !config.pipe, job::InputStream::Mode::TEXT);

  text::LineReader reader(job);
  reader.reset_line_reader();
  ReferenceReader reference(raw, config);

  // Every printed line but a form-feed line consumes at least one input byte, and a form-feed
  // line follows a consumed form feed.
  const std::size_t max_lines = 2 * size + 2;
  std::size_t lines = 0;
  std::string expected;
  for (;;) {
    const bool got = reader.read_line();
    const bool want = reference.read_line(expected);
    const text::LineBuffer& buffer = job.line_buffer;
    FUZZ_CHECK(buffer.length < text::LineBuffer::kSize,
               "length " + std::to_string(buffer.length));
    FUZZ_CHECK(buffer.bytes[buffer.length] == 0, "no NUL after the line");
    FUZZ_CHECK(got == want, "line " + std::to_string(lines + 1) + ": reader says " +
                                (got ? "a line" : "the end") + ", reference says " +
                                (want ? "a line: " + fuzz::escaped(expected) : "the end"));
    if (!got) break;
    FUZZ_CHECK(buffer.view() == expected, "line " + std::to_string(lines + 1) +
                                              "\n  reader:    " + fuzz::escaped(buffer.view()) +
                                              "\n  reference: " + fuzz::escaped(expected));
    FUZZ_CHECK(job.kanji_in == reference.kanji_in(),
               "shift state after line " + std::to_string(lines + 1));
    ++lines;
    FUZZ_CHECK(lines <= max_lines, "more printed lines than the input can make");
  }
  FUZZ_CHECK(!reader.read_line(), "a line after the end of the input");
  return 0;
}
