/*
 * Parser::next cuts one command at a time from pos_. ESC goes to escape_sequence, which hands ESC
 * [ and ESC P on to control_sequence and device_control_string. A byte below 20 or 7F stands
 * alone, and any other byte starts a text run measured by text_length. A high byte that
 * text_length gives no length at the start goes to c1_control. Every path ends in finish, which
 * moves pos_ to the command's end, and code_ decides how long a high text character is and whether
 * 9C ends a string.
 */
#include "model/parser.h"

namespace model {
namespace {

constexpr unsigned char esc = 0x1B;
constexpr unsigned char csi_8bit = 0x9B, dcs_8bit = 0x90, st_8bit = 0x9C;

bool is_control(unsigned char c) {
  return c < 0x20 || c == 0x7F;
}
bool is_intermediate(unsigned char c) {
  return c >= 0x20 && c <= 0x2F;
}
bool is_digit(unsigned char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

// Every caller passes an end past command.offset, so each command is at least one byte long and
// pos_ always moves forward.
Command Parser::finish(Command command, std::size_t end) {
  command.bytes = stream_.substr(command.offset, end - command.offset);
  pos_ = end;
  return command;
}

// ESC [ (or 9B) P... I... F. A '-' directly before a digit belongs to the parameters: positions
// are written with their sign ("19260;-35f").
Command Parser::control_sequence(std::size_t start, std::size_t introducer) {
  Command command = begin(CommandKind::MALFORMED, start);
  command.eight_bit = introducer == 1;
  std::size_t i = start + introducer;
  const std::size_t params_start = i;
  auto at = [&](std::size_t k) { return static_cast<unsigned char>(stream_[k]); };
  // The limit counts parameter and intermediate bytes together from params_start, so at 256 the
  // sequence is cut there as MALFORMED.
  while (i < stream_.size() && i - params_start < max_sequence_length) {
    const unsigned char c = at(i);
    if (c >= 0x30 && c <= 0x3F) {
      ++i;
    } else if (c == '-' && i + 1 < stream_.size() && is_digit(at(i + 1))) {
      ++i;
    } else {
      break;
    }
  }
  const std::size_t intermediates_start = i;
  while (i < stream_.size() && is_intermediate(at(i)) && i - params_start < max_sequence_length) {
    ++i;
  }
  // The byte that stops the scan (a control, say) is left out of the MALFORMED command and is
  // parsed again as the next one.
  if (i >= stream_.size() || i - params_start >= max_sequence_length || at(i) < 0x40 ||
      at(i) > 0x7E) {
    return finish(command, i);
  }
  command.kind = CommandKind::CSI;
  command.params = stream_.substr(params_start, intermediates_start - params_start);
  command.intermediates = stream_.substr(intermediates_start, i - intermediates_start);
  command.final_byte = at(i);
  return finish(command, i + 1);
}

// ESC P (or 90) text ESC \ (or 9C). A byte that may not stand in the text ends the string there
// as MALFORMED; the byte itself is parsed again as the start of the next command.
Command Parser::device_control_string(std::size_t start, std::size_t introducer) {
  Command command = begin(CommandKind::MALFORMED, start);
  command.eight_bit = introducer == 1;
  const std::size_t text_start = start + introducer;
  std::size_t i = text_start;
  while (i < stream_.size() && i - text_start < max_sequence_length) {
    const unsigned char c = static_cast<unsigned char>(stream_[i]);
    const bool st = c == esc && i + 1 < stream_.size() && stream_[i + 1] == '\\';
    const bool st_c1 = c == st_8bit && code_.has_value();
    if (st || st_c1) {
      command.kind = CommandKind::DCS;
      command.params = stream_.substr(text_start, i - text_start);
      // A string begun with ESC P and ended with 9C counts as 8-bit too.
      command.eight_bit = command.eight_bit || st_c1;
      return finish(command, i + (st ? 2 : 1));
    }
    if (c < 0x20 || c > 0x7E) break;
    ++i;
  }
  return finish(command, i);
}

Command Parser::escape_sequence(std::size_t start) {
  if (start + 1 < stream_.size()) {
    if (stream_[start + 1] == '[') return control_sequence(start, 2);
    if (stream_[start + 1] == 'P') return device_control_string(start, 2);
  }
  Command command = begin(CommandKind::MALFORMED, start);
  std::size_t i = start + 1;
  // At most four intermediate bytes are taken; after a fifth the byte at i is not a final byte, so
  // "ESC" with five intermediates is MALFORMED.
  while (i < stream_.size() && is_intermediate(static_cast<unsigned char>(stream_[i])) &&
         i - start <= 4) {
    ++i;
  }
  if (i < stream_.size()) {
    const unsigned char c = static_cast<unsigned char>(stream_[i]);
    if (c >= 0x30 && c <= 0x7E) {
      command.kind = CommandKind::ESCAPE;
      command.intermediates = stream_.substr(start + 1, i - start - 1);
      command.final_byte = c;
      return finish(command, i + 1);
    }
  }
  // ESC followed by a control byte gives a one-byte MALFORMED command, and the control byte is
  // parsed next.
  return finish(command, i);
}

Command Parser::c1_control(std::size_t start) {
  const unsigned char c = static_cast<unsigned char>(stream_[start]);
  if (c == csi_8bit) return control_sequence(start, 1);
  if (c == dcs_8bit) return device_control_string(start, 1);
  return finish(begin(CommandKind::C1_CONTROL, start), start + 1);
}

std::size_t Parser::text_length(std::size_t i) const {
  const unsigned char c = static_cast<unsigned char>(stream_[i]);
  if (is_control(c)) return 0;
  // Before set_kanji_mode is called, every byte 80-FF is a one-byte text character.
  if (c < 0x80 || !code_) return 1;
  return high_text_length(*code_, stream_, i);
}

std::optional<Command> Parser::next() {
  if (pos_ >= stream_.size()) return std::nullopt;
  const std::size_t start = pos_;
  const unsigned char c = static_cast<unsigned char>(stream_[start]);
  if (c == esc) return escape_sequence(start);
  if (is_control(c)) return finish(begin(CommandKind::CONTROL, start), start + 1);
  std::size_t i = start;
  while (i < stream_.size()) {
    const std::size_t length = text_length(i);
    if (length == 0) break;
    i += length;
  }
  // Controls and ESC were handled above, so a run of no bytes means a high byte that is no text
  // character here.
  if (i == start) return c1_control(start);
  return finish(begin(CommandKind::TEXT, start), i);
}

}  // namespace model
