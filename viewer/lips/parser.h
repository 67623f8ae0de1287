// Cuts a printer stream into commands: escape sequences, control sequences (CSI), device
// control strings (DCS), single control bytes and runs of text bytes. The parser knows the
// syntax only; what a command means is the printer model's business.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace lips {

enum class CommandKind {
  TEXT,       // a run of bytes 20-7E and 80-FF
  CONTROL,    // one byte 00-1F (not ESC) or 7F
  ESCAPE,     // ESC, intermediate bytes 20-2F, a final byte 30-7E
  CSI,        // ESC [, parameter bytes, intermediate bytes, a final byte 40-7E
  DCS,        // ESC P, a text of bytes 20-7E, ST (ESC \)
  MALFORMED,  // bytes that begin a sequence but do not complete it
};

struct Command {
  CommandKind kind = CommandKind::MALFORMED;
  std::size_t offset = 0;  // of the first byte in the stream
  std::string_view bytes;  // the whole command as it stands in the stream
  // CSI: the parameter bytes (digits, ';', a leading '?', a '-' before a digit); DCS: the text
  // between DCS and ST.
  std::string_view params;
  std::string_view intermediates;  // ESCAPE and CSI
  unsigned char final_byte = 0;    // ESCAPE and CSI
};

// A command of a kind at an offset, its parts still to be filled in.
inline Command begin(CommandKind kind, std::size_t offset) {
  Command command;
  command.kind = kind;
  command.offset = offset;
  return command;
}

// The longest parameter and intermediate part of a CSI, and the longest DCS text, that the
// parser takes; a longer one is cut off as MALFORMED where the limit is reached.
inline constexpr std::size_t max_sequence_length = 256;

class Parser {
 public:
  explicit Parser(std::string_view stream) : stream_(stream) {}

  // The next command, or nothing at the end of the stream. The commands returned cover the
  // stream without gap or overlap, each at least one byte long.
  std::optional<Command> next();

  std::size_t offset() const { return pos_; }

 private:
  Command escape_sequence(std::size_t start);
  Command control_sequence(std::size_t start);
  Command device_control_string(std::size_t start);
  Command finish(Command command, std::size_t end);

  std::string_view stream_;
  std::size_t pos_ = 0;
};

}  // namespace lips
