#include "encoding/detect.h"

#include "encoding/utf8.h"

namespace encoding {
namespace {

constexpr bool in_range(unsigned char c, unsigned char low, unsigned char high) {
  return c >= low && c <= high;
}

// The byte at `k`, or -1 past the end: the decoders below ask "is there a byte, and is it in
// range" in one step.
int byte_at(std::string_view bytes, std::size_t k) {
  return k < bytes.size() ? static_cast<unsigned char>(bytes[k]) : -1;
}

// The length of the strict Shift-JIS character at the start of `bytes`: 1 or 2; 0 when the first
// byte starts none; -1 when a lead stands last.
int sjis_character(std::string_view bytes) {
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (first < 0x80 || in_range(first, 0xA1, 0xDF)) return 1;
  if (!in_range(first, 0x81, 0x9F) && !in_range(first, 0xE0, 0xFC)) return 0;
  const int trail = byte_at(bytes, 1);
  if (trail < 0) return -1;
  const auto c = static_cast<unsigned char>(trail);
  return in_range(c, 0x40, 0x7E) || in_range(c, 0x80, 0xFC) ? 2 : 0;
}

// The length of the strict EUC-JP character at the start of `bytes`: 1 to 3; 0 when the first
// byte starts none; -1 when the bytes are a valid start cut short by their end.
int euc_character(std::string_view bytes) {
  const auto first = static_cast<unsigned char>(bytes[0]);
  if (first < 0x80) return 1;
  // The range of the second byte, and whether a third byte of A1-FE follows (JIS X 0212).
  unsigned char high = 0xFE;
  bool three = false;
  if (first == 0x8E) {
    high = 0xDF;  // half-width katakana
  } else if (first == 0x8F) {
    three = true;
  } else if (!in_range(first, 0xA1, 0xFE)) {
    return 0;
  }
  const int length = three ? 3 : 2;
  for (int k = 1; k < length; ++k) {
    const int next = byte_at(bytes, static_cast<std::size_t>(k));
    if (next < 0) return -1;
    const auto c = static_cast<unsigned char>(next);
    if (k == 1 ? !in_range(c, 0xA1, high) : !in_range(c, 0xA1, 0xFE)) return 0;
  }
  return length;
}

// The bytes that start no character, decoding left to right with `character` (the length of the
// character at the start of some bytes, as above).
std::size_t count_invalid(std::string_view window, bool more, int (*character)(std::string_view)) {
  std::size_t invalid = 0;
  std::size_t i = 0;
  while (i < window.size()) {
    const int length = character(window.substr(i));
    if (length > 0) {
      i += static_cast<std::size_t>(length);
      continue;
    }
    if (length < 0 && more) break;  // the input after the window may complete it
    ++invalid;
    ++i;
  }
  return invalid;
}

bool holds_kanji_in(std::string_view window) {
  return window.find("\x1b$@") != std::string_view::npos ||
         window.find("\x1b$B") != std::string_view::npos;
}

bool all_below_0x80(std::string_view window) {
  for (const char c : window) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// A byte in 80-9F other than 8E and 8F: EUC uses none, Shift-JIS leads with them.
bool holds_sjis_lead_only(std::string_view window) {
  for (const char byte : window) {
    const auto c = static_cast<unsigned char>(byte);
    if (in_range(c, 0x80, 0x9F) && c != 0x8E && c != 0x8F) return true;
  }
  return false;
}

}  // namespace

std::size_t sjis_invalid_bytes(std::string_view window, bool more) {
  return count_invalid(window, more, sjis_character);
}

std::size_t euc_invalid_bytes(std::string_view window, bool more) {
  return count_invalid(window, more, euc_character);
}

KanjiCode detect_code(std::string_view window, bool more) {
  if (holds_kanji_in(window)) return KanjiCode::JIS;
  if (all_below_0x80(window)) return KanjiCode::SJIS;
  if (looks_like_utf8(window, more)) return KanjiCode::UTF8;
  const std::size_t euc = euc_invalid_bytes(window, more);
  const std::size_t sjis = sjis_invalid_bytes(window, more);
  if (euc < sjis || (euc == sjis && !holds_sjis_lead_only(window))) return KanjiCode::EUC;
  return KanjiCode::SJIS;
}

std::optional<KanjiCode> code_of_mark(std::string_view start) {
  if (start.starts_with("\xff\xfe") || start.starts_with("\xfe\xff")) return KanjiCode::UTF16;
  return std::nullopt;
}

}  // namespace encoding
