// Fuzz target: the line reader under every kanji code, tab width, line width, numbering setting
// and kind of input (disk file or pipe), compared line by line with the reference line reader of
// tests/reference (reference::compare_line_reader lists what it checks, among them that no
// printed line holds a control byte other than the shift codes of JIS escapes and the FF of a
// form-feed line).
//
// Input: four setting bytes, then the text.
//   byte 0: kanji code (value % 3), bit 2 line numbers, bit 3 a second job: a fresh reader over
//           the same input stream and line buffer reads the text again (a reader per job starts
//           at line 1 and outside a kanji run, whatever the last one left), bit 4 read the text
//           as a pipe instead of a disk file
//   byte 1: tab width 1 to 32
//   bytes 2-3: characters per line, from the narrowest to the widest line of every layout in
//              every font size
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_check.h"
#include "input/stream.h"
#include "lips/setup.h"
#include "page/geometry.h"
#include "page/line_buffer.h"
#include "reference/line_reader_check.h"
#include "reference/line_reader_reference.h"

namespace {

struct Config {
  reference::ReaderConfig reader;
  bool second_job = false;
};

// Half-width columns of the narrowest and the widest line of every layout in every font size.
struct LineWidths {
  int32_t narrowest = INT32_MAX;
  int32_t widest = 0;
};

LineWidths line_widths() {
  LineWidths widths;
  for (const page::Paper paper : {page::Paper::A4, page::Paper::B4}) {
    for (const bool landscape : {true, false}) {
      for (int32_t pages = 1; pages <= 3; ++pages) {
        for (const lips::FontSize font :
             {lips::FontSize::MEDIUM, lips::FontSize::LARGE, lips::FontSize::SMALL}) {
          const int32_t chars = page::page_geometry({paper, landscape, pages}, font).chars_per_line;
          widths.narrowest = std::min(widths.narrowest, chars);
          widths.widest = std::max(widths.widest, chars);
        }
      }
    }
  }
  return widths;
}

Config read_config(const uint8_t*& data, std::size_t& size) {
  static const LineWidths widths = line_widths();
  uint8_t bytes[4] = {};
  for (uint8_t& byte : bytes) {
    if (size > 0) {
      byte = *data++;
      --size;
    }
  }
  Config config;
  config.reader.code = static_cast<encoding::KanjiCode>(bytes[0] % 3);
  config.reader.line_numbers = (bytes[0] & 0x04) != 0;
  config.second_job = (bytes[0] & 0x08) != 0;
  config.reader.regular = (bytes[0] & 0x10) == 0;
  config.reader.strip_escapes = (bytes[0] & 0x20) != 0;
  config.reader.tab_width = 1 + bytes[1] % 32;
  config.reader.chars_per_line =
      widths.narrowest + ((bytes[2] << 8) | bytes[3]) % (widths.widest - widths.narrowest + 1);
  return config;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
  const Config config = read_config(data, size);
  const std::string_view raw(reinterpret_cast<const char*>(data), size);

  input::InputStream input;
  page::LineBuffer line;
  const std::string failure = reference::compare_line_reader(raw, config.reader, input, line);
  FUZZ_CHECK(failure.empty(), failure);
  if (config.second_job) {
    const std::string again = reference::compare_line_reader(raw, config.reader, input, line);
    FUZZ_CHECK(again.empty(), "a second reader over the same stream and line buffer: " + again);
  }
  return 0;
}
