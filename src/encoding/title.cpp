#include "encoding/title.h"

namespace encoding {
namespace {

// The JIS shift escape at text[i] when all three of its bytes lie in the text, else SINGLE.
ByteClass title_shift_escape(std::string_view text, std::size_t i) {
  if (static_cast<unsigned char>(text[i]) != kEscape || i + 2 >= text.size()) return SINGLE;
  return jis_escape(text[i + 1], text[i + 2]);
}

// Where the title of a file name starts: after the last '/' that is a character by itself. Here
// a lead byte takes whatever byte follows it, a trail or not, so a '/' right after a lead never
// divides the name.
std::size_t title_start(std::string_view text, KanjiCode code) {
  const bool jis = code == KanjiCode::JIS;
  bool kanji = false;  // the name's own JIS shift state
  std::size_t start = 0;
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    ByteClass kind;
    if (jis) {
      if (const ByteClass shift = title_shift_escape(text, i); shift != SINGLE) {
        kanji = shift == KANJI_IN;
        i += 3;
        continue;
      }
      kind = kanji ? PAIR_WIDE : SINGLE;
    } else {
      // A UTF-8 name divides at its last '/' byte, which no multi-byte character holds.
      kind = code == KanjiCode::UTF8 ? SINGLE : classify_byte(code, c);
    }
    if (kind == PAIR_WIDE || kind == PAIR_NARROW) {
      i += 2;
      continue;
    }
    if (c == '/') start = i + 1;
    ++i;
  }
  return start;
}

}  // namespace

TitleUnit read_title_unit(std::string_view text, std::size_t at, KanjiCode code, bool kanji) {
  const auto c = static_cast<unsigned char>(text[at]);
  const bool has_next = at + 1 < text.size();
  const auto next = has_next ? static_cast<unsigned char>(text[at + 1]) : 0;
  if (code == KanjiCode::JIS) {
    if (const ByteClass shift = title_shift_escape(text, at); shift != SINGLE) {
      return {shift == KANJI_IN ? TitlePiece::KANJI_IN : TitlePiece::KANJI_OUT, 3, 0};
    }
    if (kanji) {
      // Inside a run a pair is two bytes of 0x21 to 0x7E; '^' would print as a kanji there.
      if (c == ' ') return {TitlePiece::CHARACTER, 1, 1};
      if (jis_pair_byte(c) && has_next && jis_pair_byte(next)) {
        return {TitlePiece::CHARACTER, 2, 2};
      }
      return {TitlePiece::GETA, 1, 2};
    }
  }
  if (is_control(c)) return {TitlePiece::CARET, 1, 2};
  const ByteClass kind = classify_byte(code, c);
  switch (kind) {
    case SINGLE:
      return {TitlePiece::CHARACTER, 1, 1};
    case SS3: {
      // A JIS X 0212 character is one geta mark; SS3 before anything else is a mark alone.
      const bool whole = at + 2 < text.size() && euc_trail_valid(next) &&
                         euc_trail_valid(static_cast<unsigned char>(text[at + 2]));
      return {TitlePiece::GETA, whole ? 3 : 1, 2};
    }
    case PAIR_NARROW:
    case PAIR_WIDE:
      // Without a valid second byte the lead is a geta mark and the byte after it is read again.
      if (!has_next || !pair_valid(code, kind, next)) return {TitlePiece::GETA, 1, 2};
      return {TitlePiece::CHARACTER, 2, char_width(kind)};
    default:
      return {TitlePiece::GETA, 1, 2};
  }
}

std::string_view file_title(std::string_view name, KanjiCode code) {
  return name.substr(title_start(name, code));
}

}  // namespace encoding
