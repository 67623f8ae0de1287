// The printer's kanji codes and which 8-bit bytes form a character in each. A byte 80-9F that
// forms none is a C1 control, which the printer obeys wherever it stands in text.
#pragma once

#include <cstddef>
#include <string_view>

namespace model {

enum class KanjiMode {
  JIS,   // 7-bit codes; the kanji set is invoked by a locking shift
  EUC,   // 8-bit codes: the right half shows G1, single shift 2 reaches G2
  SJIS,  // Shift-JIS pairs and one-byte kana
};

inline bool sjis_lead(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}
inline bool sjis_trail(unsigned char c) {
  return c >= 0x40 && c <= 0xFC && c != 0x7F;
}
inline bool is_c1(unsigned char c) {
  return c >= 0x80 && c <= 0x9F;
}

// The bytes taken as text from bytes[i], a byte 80-FF: 2 for a two-byte character that a byte
// 80-9F may be part of (a Shift-JIS pair; in EUC, single shift 2 before a kana), 0 for a C1
// control (a byte 80-9F that begins no character of the code), else 1. In JIS no character
// holds a byte 80-9F.
inline std::size_t high_text_length(KanjiMode code, std::string_view bytes, std::size_t i) {
  const auto b = static_cast<unsigned char>(bytes[i]);
  const unsigned char next = i + 1 < bytes.size() ? static_cast<unsigned char>(bytes[i + 1]) : 0;
  if (code == KanjiMode::SJIS && sjis_lead(b) && sjis_trail(next)) return 2;
  if (code == KanjiMode::EUC && b == 0x8E && next >= 0xA1 && next <= 0xDF) return 2;
  return is_c1(b) ? 0 : 1;
}

}  // namespace model
