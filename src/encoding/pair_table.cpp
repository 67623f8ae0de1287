#include "encoding/pair_table.h"

namespace encoding {
namespace {

constexpr PairTable make_pair_table() {
  PairTable table{};
  for (int first = 0; first < 256; ++first) {
    const auto lead = static_cast<unsigned char>(first);
    const ByteClass sjis = classify_sjis(lead);
    const ByteClass euc = classify_euc(lead);
    for (int second = 0; second < 256; ++second) {
      const auto trail = static_cast<unsigned char>(second);
      const int at = first << 8 | second;
      if (sjis == PAIR_WIDE && pair_valid(KanjiCode::SJIS, sjis, trail)) {
        table.columns[PAIRS_SJIS][at] = static_cast<uint8_t>(char_width(sjis));
      }
      if ((euc == PAIR_WIDE || euc == PAIR_NARROW) && pair_valid(KanjiCode::EUC, euc, trail)) {
        table.columns[PAIRS_EUC][at] = static_cast<uint8_t>(char_width(euc));
      }
      if (jis_pair_byte(lead) && jis_pair_byte(trail)) table.columns[PAIRS_JIS_KANJI][at] = 2;
    }
  }
  return table;
}

}  // namespace

constexpr PairTable kPairTable = make_pair_table();

}  // namespace encoding
