// Kanji codes of the input: which bytes open two-byte characters, which bytes may follow them,
// how wide a character is, and the JIS shift escapes. Pure functions of bytes.
#pragma once

#include <cstdint>

namespace encoding {

// The code a text is read in. UTF-8 is read converted to Shift-JIS, the nearest code a printer
// knows, so only the input, titles and the dump's kanji column see it; every byte class below
// treats it as Shift-JIS.
enum class KanjiCode : int { EUC = 0, SJIS = 1, JIS = 2, UTF8 = 3 };

enum ByteClass : int {
  SINGLE = 0,       // a character by itself, one column
  PAIR_NARROW = 1,  // opens a two-byte character one column wide (EUC half-width kana)
  PAIR_WIDE = 2,    // opens a two-byte character two columns wide
  KANJI_IN = 3,     // JIS: ESC $ @ or ESC $ B
  KANJI_OUT = 4,    // JIS: ESC ( B, ESC ( H or ESC ( J
};

inline constexpr unsigned char kEscape = 0x1B;

constexpr ByteClass classify_sjis(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC) ? PAIR_WIDE : SINGLE;
}

constexpr ByteClass classify_euc(unsigned char c) {
  if (c == 0x8E) return PAIR_NARROW;
  return (c >= 0x90 && c <= 0x9F) || (c >= 0xA1 && c <= 0xFE) ? PAIR_WIDE : SINGLE;
}

constexpr bool sjis_trail_valid(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

constexpr bool euc_trail_valid(unsigned char c) { return c >= 0xA0 && c <= 0xFE; }

// A byte of a JIS pair inside a kanji run.
constexpr bool jis_pair_byte(unsigned char c) { return c >= 0x21 && c <= 0x7E; }

// A control byte: below 0x20, or DEL.
constexpr bool is_control(unsigned char c) { return c < 0x20 || c == 0x7F; }

// The geta mark, the customary stand-in for a character that has no printable form, two columns
// wide: its two bytes in each code (in JIS, inside a kanji run).
struct GetaMark {
  unsigned char bytes[2];
};
constexpr GetaMark geta_mark(KanjiCode code) {
  switch (code) {
    case KanjiCode::EUC:
      return {{0xA2, 0xAE}};
    case KanjiCode::JIS:
      return {{0x22, 0x2E}};
    default:
      return {{0x81, 0xAC}};
  }
}

// The class of a byte outside JIS: the code's own classifier (SJIS or EUC).
constexpr ByteClass classify_byte(KanjiCode code, unsigned char c) {
  return code == KanjiCode::EUC ? classify_euc(c) : classify_sjis(c);
}

// The JIS escape made by the two bytes after an ESC: KANJI_IN, KANJI_OUT, or SINGLE for none.
constexpr ByteClass jis_escape(int first, int second) {
  if (first == '$' && (second == '@' || second == 'B')) return KANJI_IN;
  if (first == '(' && (second == 'B' || second == 'H' || second == 'J')) return KANJI_OUT;
  return SINGLE;
}

// Half-width columns of the character a byte of this class opens; 0 for a shift escape.
constexpr int32_t char_width(ByteClass kind) {
  switch (kind) {
    case SINGLE:
    case PAIR_NARROW:
      return 1;
    case PAIR_WIDE:
      return 2;
    default:
      return 0;
  }
}

}  // namespace encoding
