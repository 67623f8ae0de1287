// Kanji codes of the input: which bytes open two-byte characters, which bytes may follow them,
// how wide a character is, and the JIS shift escapes. Pure functions of bytes.
#pragma once

#include <cstdint>
#include <string_view>

namespace encoding {

// The code an input is read in, given by an option or found in the input. The printer reads
// EUC, Shift-JIS and JIS; a text in UTF-8 or UTF-16 is read converted to Shift-JIS, the nearest
// code a printer knows, and a dump's kanji column shows UTF-8 as it stands. Switches over the
// codes name every one, so that the compiler points at each of them when a code is added.
enum class KanjiCode : int { EUC = 0, SJIS = 1, JIS = 2, UTF8 = 3, UTF16 = 4 };

// The name the user is shown.
constexpr std::string_view code_name(KanjiCode code) {
  switch (code) {
    case KanjiCode::EUC:
      return "EUC";
    case KanjiCode::SJIS:
      return "Shift-JIS";
    case KanjiCode::JIS:
      return "JIS";
    case KanjiCode::UTF8:
      return "UTF-8";
    case KanjiCode::UTF16:
      return "UTF-16";
  }
  return {};
}

// The code of the bytes the printer reads for an input in `code`: a converted input's are
// Shift-JIS.
constexpr KanjiCode printed_code(KanjiCode code) {
  switch (code) {
    case KanjiCode::EUC:
    case KanjiCode::SJIS:
    case KanjiCode::JIS:
      return code;
    case KanjiCode::UTF8:
    case KanjiCode::UTF16:
      return KanjiCode::SJIS;
  }
  return KanjiCode::SJIS;
}

enum ByteClass : int {
  SINGLE = 0,        // a character by itself, one column
  PAIR_NARROW = 1,   // opens a two-byte character one column wide (EUC half-width kana)
  PAIR_WIDE = 2,     // opens a two-byte character two columns wide
  KANJI_IN = 3,      // JIS: ESC $ @ or ESC $ B
  KANJI_OUT = 4,     // JIS: ESC ( B, ESC ( H or ESC ( J
  NO_CHARACTER = 5,  // an 8-bit byte that is no character of the code and opens none
  SS3 = 6,           // EUC single shift 3: opens a JIS X 0212 character, which no printer font has
};

inline constexpr unsigned char kEscape = 0x1B;

// Bytes below 0x80 are characters (or control bytes) by themselves in every code. Of the 8-bit
// bytes, only those that begin a valid character may reach the printer: the others (0x80 to 0x9F
// among them, which a printer obeys as C1 controls) print as geta marks.
constexpr ByteClass classify_sjis(unsigned char c) {
  if ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)) return PAIR_WIDE;
  if (c >= 0xA1 && c <= 0xDF) return SINGLE;  // half-width kana
  return c < 0x80 ? SINGLE : NO_CHARACTER;
}

constexpr ByteClass classify_euc(unsigned char c) {
  if (c == 0x8E) return PAIR_NARROW;
  if (c == 0x8F) return SS3;
  if (c >= 0xA1 && c <= 0xFE) return PAIR_WIDE;
  return c < 0x80 ? SINGLE : NO_CHARACTER;
}

// JIS outside a kanji run: 8-bit half-width kana pass as single bytes.
constexpr ByteClass classify_jis_single(unsigned char c) {
  if (c >= 0xA1 && c <= 0xDF) return SINGLE;
  return c < 0x80 ? SINGLE : NO_CHARACTER;
}

constexpr bool sjis_trail_valid(unsigned char c) {
  return c >= 0x40 && c <= 0xFC && c != 0x7F;
}

// The second byte of an EUC kanji, and of each half of a JIS X 0212 character after SS3.
constexpr bool euc_trail_valid(unsigned char c) {
  return c >= 0xA1 && c <= 0xFE;
}

// The byte after SS2 (0x8E): a half-width kana.
constexpr bool euc_kana_valid(unsigned char c) {
  return c >= 0xA1 && c <= 0xDF;
}

// A byte of a JIS pair inside a kanji run.
constexpr bool jis_pair_byte(unsigned char c) {
  return c >= 0x21 && c <= 0x7E;
}

// Whether `second` completes the pair that a lead byte of class `kind` opens in the bytes of
// `code` (inside a kanji run for JIS).
constexpr bool pair_valid(KanjiCode code, ByteClass kind, unsigned char second) {
  switch (code) {
    case KanjiCode::EUC:
      return kind == PAIR_NARROW ? euc_kana_valid(second) : euc_trail_valid(second);
    case KanjiCode::JIS:
      return jis_pair_byte(second);
    case KanjiCode::SJIS:
    case KanjiCode::UTF8:  // read as the Shift-JIS they convert to
    case KanjiCode::UTF16:
      return sjis_trail_valid(second);
  }
  return false;
}

// A control byte: below 0x20, or DEL.
constexpr bool is_control(unsigned char c) {
  return c < 0x20 || c == 0x7F;
}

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
    case KanjiCode::SJIS:
    case KanjiCode::UTF8:  // read as the Shift-JIS they convert to
    case KanjiCode::UTF16:
      return {{0x81, 0xAC}};
  }
  return {{0x81, 0xAC}};
}

// The class of a byte in the bytes of `code` (outside a kanji run for JIS): the code's own
// classifier.
constexpr ByteClass classify_byte(KanjiCode code, unsigned char c) {
  switch (code) {
    case KanjiCode::EUC:
      return classify_euc(c);
    case KanjiCode::JIS:
      return classify_jis_single(c);
    case KanjiCode::SJIS:
    case KanjiCode::UTF8:  // read as the Shift-JIS they convert to
    case KanjiCode::UTF16:
      return classify_sjis(c);
  }
  return NO_CHARACTER;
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
    case NO_CHARACTER:  // printed as a geta mark
    case SS3:
      return 2;
    default:
      return 0;
  }
}

}  // namespace encoding
