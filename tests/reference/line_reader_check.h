// The comparison of the real line reader with the reference, shared by the unit tests and the
// line reader fuzzer. It is inline so that it drives the build of the reader that the program
// links: the fuzzer links a copy instrumented for coverage.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "input/stream.h"
#include "page/line_buffer.h"
#include "reference/line_reader_reference.h"
#include "text/line_reader.h"

namespace reference {

// A printed line sends the printer no control byte but the shift codes stored for JIS escapes
// (SI, and ESC followed by n) and the FF that ends a form-feed line; nor DEL, shown as ^?.
// Returns "" or the first stray byte.
inline std::string stray_control_byte(std::string_view line, bool form_feed_line) {
  for (std::size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    if (c >= 0x20 && c != 0x7F) continue;
    if (c == 0x0F) continue;
    if (c == 0x1B && i + 1 < line.size() && line[i + 1] == 'n') continue;
    if (c == 0x0C && form_feed_line && i + 1 == line.size()) continue;
    char what[64];
    std::snprintf(what, sizeof what, "byte 0x%02X at offset %zu reaches the printer", c, i);
    return what;
  }
  return {};
}

// The line as the printer gets it: its text with the shift codes of its shifts in place, and a
// form feed's FF after the prefix.
inline std::string printed(const page::LineBuffer& line, text::Read read) {
  std::string form;
  std::size_t at = 0;
  for (std::size_t k = 0; k < line.shift_count; ++k) {
    form.append(line.view().substr(at, line.shifts[k].at - at));
    form += lips::shift_code(line.shifts[k].set);
    at = line.shifts[k].at;
  }
  form.append(line.view().substr(at));
  if (read == text::Read::FORM_FEED) form += '\f';
  return form;
}

// Whether the shifts of `line` stand in order within its text. Returns "" or what is wrong.
inline std::string misplaced_shift(const page::LineBuffer& line) {
  for (std::size_t k = 0; k < line.shift_count; ++k) {
    const std::size_t at = line.shifts[k].at;
    if (at > line.length || (k > 0 && at < line.shifts[k - 1].at)) {
      return "shift " + std::to_string(k) + " at offset " + std::to_string(at) + " of a line of " +
             std::to_string(line.length) + " bytes";
    }
  }
  return {};
}

// Reads `raw` to its end with a fresh text::LineReader over `input` and `line` and with the
// reference. `input` reads the bytes in place, so a read past their end is a sanitizer report.
// After every call it checks:
// - line_buffer holds fewer than LineBuffer::kSize bytes and a NUL after them;
// - both readers give a line, or both the end;
// - the line is the reference's byte for byte. This is the byte accounting: each input byte goes
//   into the line, or is one that the reader consumes by design (a line feed, a form feed turned
//   into the form-feed line, a tab turned into spaces, a backspace and the character it removes,
//   a JIS shift escape turned into ESC n or SI, a shift code replaced by the next one, a CR of a
//   CR LF pair, a final Ctrl-Z, a control byte shown in caret notation or as a geta mark, a lead
//   byte without a valid second byte turned into a geta mark, and the shift codes of a last line
//   that holds no character). Any other lost, doubled or reordered byte shows;
// - the line number, the JIS shift state, the form-feed mark and the count of geta marks agree;
// - the line holds no stray control byte (stray_control_byte), whatever the reference says, and
//   its shifts stand in order within its text;
// - no more lines than the input can make: every printed line but a form-feed line consumes an
//   input byte, and a form-feed line follows a consumed form feed;
// and at the end that the reader stays there. Returns what failed first, or "" when all held.
inline std::string compare_line_reader(std::string_view raw, const ReaderConfig& config,
                                       input::InputStream& input, page::LineBuffer& line) {
  input.attach_memory(raw, config.regular, input::InputStream::Mode::TEXT);
  text::LineReader reader(input, line,
                          {.code = config.code,
                           .tab_width = config.tab_width,
                           .line_numbers = config.line_numbers,
                           .chars_per_line = config.chars_per_line,
                           .strip_escapes = config.strip_escapes});
  LineReader model(raw, config);
  const std::size_t max_lines = 2 * raw.size() + 2;
  std::string expected;
  for (std::size_t n = 1;; ++n) {
    const auto at = [n] { return "printed line " + std::to_string(n) + ": "; };
    const text::Read read = reader.read_line();
    const bool got = read != text::Read::END;
    const bool want = model.read_line(expected);
    if (line.length >= page::LineBuffer::kSize) {
      return at() + "line_buffer holds " + std::to_string(line.length) + " bytes";
    }
    if (line.bytes[line.length] != 0) return at() + "no NUL after the line";
    if (got != want) {
      return at() + "the reader gives " +
             (got ? "a line: " + escaped(printed(line, read)) : "the end") + ", the reference " +
             (want ? "a line: " + escaped(expected) : "the end");
    }
    if (!got) break;
    const std::string form = printed(line, read);
    if (form != expected) return at() + describe_difference(expected, form);
    if (reader.line_number() != model.line_number()) {
      return at() + "line number " + std::to_string(reader.line_number()) + ", the reference " +
             std::to_string(model.line_number());
    }
    if (reader.kanji_in() != model.kanji_in()) {
      return at() + "the reader stands " + (reader.kanji_in() ? "inside" : "outside") +
             " a kanji run, the reference not";
    }
    if ((read == text::Read::FORM_FEED) != model.is_form_feed_line()) {
      return at() + "the reader " + (read == text::Read::FORM_FEED ? "takes" : "does not take") +
             " it for a form feed, the reference not";
    }
    if (reader.geta_marks() != model.geta_marks()) {
      return at() + std::to_string(reader.geta_marks()) + " geta marks stored, the reference " +
             std::to_string(model.geta_marks());
    }
    const std::string stray = stray_control_byte(form, read == text::Read::FORM_FEED);
    if (!stray.empty()) return at() + stray + ": " + escaped(form);
    const std::string misplaced = misplaced_shift(line);
    if (!misplaced.empty()) return at() + misplaced;
    if (n > max_lines) return "more printed lines than the input can make";
  }
  if (reader.read_line() != text::Read::END) {
    return "a line after the end of the input: " + escaped(line.view());
  }
  return {};
}

}  // namespace reference
