/*
 * Builds, during constant evaluation, the pair table that pair_table.h declares. make_pair_table
 * first records which second bytes each kind of lead accepts, in four 256-entry arrays. It then
 * walks every lead byte, picks the array that the lead's class takes in each code, and writes the
 * character's width into that lead's row. Entries it never writes stay 0, meaning the two bytes
 * make no pair.
 */
#include "encoding/pair_table.h"

namespace encoding {
namespace {

constexpr PairTable make_pair_table() {
  // The second bytes each kind of lead takes, found once, so that the table costs few steps of
  // constant evaluation.
  bool sjis_trail[256] = {};
  bool euc_trail[256] = {};
  bool euc_kana[256] = {};
  bool jis_byte[256] = {};
  for (int c = 0; c < 256; ++c) {
    const auto b = static_cast<unsigned char>(c);
    sjis_trail[c] = pair_valid(KanjiCode::SJIS, PAIR_WIDE, b);
    euc_trail[c] = pair_valid(KanjiCode::EUC, PAIR_WIDE, b);
    euc_kana[c] = pair_valid(KanjiCode::EUC, PAIR_NARROW, b);
    jis_byte[c] = jis_pair_byte(b);
  }
  PairTable table{};
  for (int first = 0; first < 256; ++first) {
    const auto lead = static_cast<unsigned char>(first);
    const ByteClass sjis = classify_sjis(lead);
    const ByteClass euc = classify_euc(lead);
    // SS3 and single-byte leads get no array, so their EUC rows stay all 0.
    const bool* euc_second = euc == PAIR_NARROW ? euc_kana : euc == PAIR_WIDE ? euc_trail : nullptr;
    const auto euc_width = static_cast<uint8_t>(char_width(euc));
    // Offsetting by first << 8 matches the header's index first << 8 | second: lead 0x81 with
    // second 0x40 lands at 0x8140.
    uint8_t* const sjis_row = table.columns[PAIRS_SJIS] + (first << 8);
    uint8_t* const euc_row = table.columns[PAIRS_EUC] + (first << 8);
    uint8_t* const jis_row = table.columns[PAIRS_JIS_KANJI] + (first << 8);
    for (int second = 0; second < 256; ++second) {
      if (sjis == PAIR_WIDE && sjis_trail[second]) sjis_row[second] = 2;
      if (euc_second != nullptr && euc_second[second]) euc_row[second] = euc_width;
      if (jis_byte[first] && jis_byte[second]) jis_row[second] = 2;
    }
  }
  return table;
}

}  // namespace

constexpr PairTable kPairTable = make_pair_table();

}  // namespace encoding
