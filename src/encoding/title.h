// Footer titles: where a file's title starts, and how a title reads in the input's code, piece
// by piece, with the columns each piece prints in.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "encoding/kanji.h"

namespace encoding {

// What a piece of a title prints as, by the rules that text follows.
enum class TitlePiece : int {
  CHARACTER,  // its own bytes: one byte, or a pair whose second byte is valid
  CARET,      // a control byte, shown as '^' and the byte XOR 0x40
  GETA,       // the geta mark: a pair cut short or not valid, or a control byte in a kanji run
  KANJI_IN,   // JIS: ESC $ @ or ESC $ B
  KANJI_OUT,  // JIS: ESC ( B, ESC ( H or ESC ( J
};

struct TitleUnit {
  TitlePiece piece = TitlePiece::CHARACTER;
  int32_t size = 1;   // bytes of the title it takes
  int32_t width = 1;  // half-width columns it prints in; 0 for a shift
};

// The piece of a title in `code` that starts at text[at]; `kanji` tells whether a JIS kanji run
// stands open there. A JIS escape counts only when all three of its bytes lie in the text.
TitleUnit read_title_unit(std::string_view text, std::size_t at, KanjiCode code, bool kanji);

// The title of a file name in `code`: the name after its last dividing '/' (one that is a
// character by itself, not part of a pair or kanji run, a lead byte taking whatever follows it).
std::string_view file_title(std::string_view name, KanjiCode code);

}  // namespace encoding
