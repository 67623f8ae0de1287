// A naive scan of a printer stream for single-byte 8-bit controls: the printer reads a byte 0x80
// to 0x9F (0x9B CSI, 0x90 DCS, 0x9C ST) as a control unless it belongs to a character of the
// printer code in force. Shared by the end-to-end tests and the run fuzzer, so no GoogleTest and
// no code of the library; one plain branch per case, so that it cannot share the core's mistakes.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace support {

// The printer code in force: none from a job's start to its mode entry, then the one it selects.
enum class StreamCode { NONE, JIS, SJIS, EUC };

inline const char* code_name(StreamCode code) {
  if (code == StreamCode::JIS) return "JIS";
  if (code == StreamCode::SJIS) return "Shift-JIS";
  if (code == StreamCode::EUC) return "EUC";
  return "no code (before a mode entry)";
}

struct StrayC1 {
  std::size_t offset;  // bytes from the start of the stream
  StreamCode code;     // in force at that byte
};

inline bool bytes_at(std::string_view stream, std::size_t at, std::string_view what) {
  return stream.size() - at >= what.size() && stream.substr(at, what.size()) == what;
}

inline bool in_range(unsigned char c, unsigned char low, unsigned char high) {
  return c >= low && c <= high;
}

// The first byte 0x80 to 0x9F that is not inside a valid character of the code in force, if any.
// A job starts with ESC % @; its mode entry DCS "21;240;nJ" ST (LIPS II) or DCS "31;300;nJ" ST
// (LIPS III) selects EUC for n = 2 and JIS for n = 1; ESC % 0 then selects Shift-JIS.
inline std::optional<StrayC1> find_stray_c1(std::string_view stream) {
  StreamCode code = StreamCode::NONE;
  std::size_t at = 0;
  while (at < stream.size()) {
    const auto c = static_cast<unsigned char>(stream[at]);
    const bool has_next = at + 1 < stream.size();
    const auto next = has_next ? static_cast<unsigned char>(stream[at + 1]) : 0;

    if (bytes_at(stream, at, "\x1b%@")) {
      code = StreamCode::NONE;
      at += 3;
      continue;
    }
    if (bytes_at(stream, at, "\x1b%0")) {
      code = StreamCode::SJIS;
      at += 3;
      continue;
    }
    if (bytes_at(stream, at, "\x1bP21;240;") || bytes_at(stream, at, "\x1bP31;300;")) {
      const std::size_t n = at + 9;
      if (bytes_at(stream, n, "1J\x1b\\")) {
        code = StreamCode::JIS;
        at = n + 4;
        continue;
      }
      if (bytes_at(stream, n, "2J\x1b\\")) {
        code = StreamCode::EUC;
        at = n + 4;
        continue;
      }
    }

    // Shift-JIS: a lead 0x81-0x9F or 0xE0-0xFC and a trail 0x40-0x7E or 0x80-0xFC.
    if (code == StreamCode::SJIS && has_next &&
        (in_range(c, 0x81, 0x9F) || in_range(c, 0xE0, 0xFC)) &&
        (in_range(next, 0x40, 0x7E) || in_range(next, 0x80, 0xFC))) {
      at += 2;
      continue;
    }
    // EUC: 0x8E and a half-width kana 0xA1-0xDF, or two bytes 0xA1-0xFE.
    if (code == StreamCode::EUC && has_next && c == 0x8E && in_range(next, 0xA1, 0xDF)) {
      at += 2;
      continue;
    }
    if (code == StreamCode::EUC && has_next && in_range(c, 0xA1, 0xFE) &&
        in_range(next, 0xA1, 0xFE)) {
      at += 2;
      continue;
    }
    // JIS, and any code outside a character: every such byte is a control.
    if (in_range(c, 0x80, 0x9F)) return StrayC1{at, code};
    ++at;
  }
  return std::nullopt;
}

}  // namespace support
