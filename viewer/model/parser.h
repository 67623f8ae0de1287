// Cuts a printer stream into commands: escape sequences, control sequences (CSI), device
// control strings (DCS), single control bytes and runs of text bytes. The parser knows the
// syntax only; what a command means is the printer model's business.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "model/kanji_code.h"

namespace model {

enum class CommandKind {
  TEXT,        // a run of bytes 20-7E and of 80-FF that are not C1 controls
  CONTROL,     // one byte 00-1F (not ESC) or 7F
  C1_CONTROL,  // one byte 80-9F outside any character (not CSI or DCS)
  ESCAPE,      // ESC, intermediate bytes 20-2F, a final byte 30-7E
  CSI,         // ESC [ or 9B, parameter bytes, intermediate bytes, a final byte 40-7E
  DCS,         // ESC P or 90, a text of bytes 20-7E, ST (ESC \ or 9C)
  MALFORMED,   // bytes that begin a sequence but do not complete it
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
  bool eight_bit = false;          // begun or ended by a C1 byte (9B, 90, 9C) rather than ESC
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

// Whether a byte 80-9F is a C1 control depends on the job's kanji code: one that belongs to a
// character of the code is text. Until it is told the code, the parser takes every byte 80-FF
// as text; told it (the printer model's interpretation tells it after every command), it cuts
// C1 controls out of text, and ST ends a string in its 8-bit form too.
class Parser {
 public:
  explicit Parser(std::string_view stream) : stream_(stream) {}

  // The next command, or nothing at the end of the stream. The commands returned cover the
  // stream without gap or overlap, each at least one byte long.
  std::optional<Command> next();

  // The kanji code of the text from here on.
  void set_kanji_mode(KanjiMode code) { code_ = code; }

  std::size_t offset() const { return pos_; }

 private:
  Command escape_sequence(std::size_t start);
  Command c1_control(std::size_t start);
  // introducer: the bytes before the parameters or the text, 2 for ESC [ or ESC P, 1 for 9B or 90.
  Command control_sequence(std::size_t start, std::size_t introducer);
  Command device_control_string(std::size_t start, std::size_t introducer);
  Command finish(Command command, std::size_t end);
  // The bytes of the text character at i; 0 for a control, ESC, or a C1 control.
  std::size_t text_length(std::size_t i) const;

  std::string_view stream_;
  std::size_t pos_ = 0;
  std::optional<KanjiMode> code_;
};

}  // namespace model
