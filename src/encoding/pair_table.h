// Pairs of bytes tested with one load: for each first and second byte, the columns of the
// two-byte character they make in a code, or 0 when they make none. For the loops that read
// text and dump rows a byte pair at a time.
#pragma once

#include <cstdint>

#include "encoding/kanji.h"

namespace encoding {

enum PairCode : int { PAIRS_SJIS = 0, PAIRS_EUC = 1, PAIRS_JIS_KANJI = 2 };

struct PairTable {
  uint8_t columns[3][65536];  // [PairCode][first << 8 | second]
};

// Shift-JIS and EUC as their classifiers and trail validators say; JIS inside a kanji run, where
// a pair is two bytes of 0x21 to 0x7E.
extern const PairTable kPairTable;

inline const uint8_t* pair_columns(PairCode code) {
  return kPairTable.columns[code];
}

}  // namespace encoding
