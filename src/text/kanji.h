// Kanji code classification: which bytes open two-byte characters, how wide those are, and the
// JIS shift escapes.
#pragma once

#include "job/input.h"
#include "job/settings.h"

namespace text {

enum ByteClass : int {
  SINGLE = 0,       // a character by itself, one column
  PAIR_NARROW = 1,  // opens a two-byte character one column wide (EUC half-width kana)
  PAIR_WIDE = 2,    // opens a two-byte character two columns wide
  KANJI_IN = 3,     // JIS: ESC $ @ or ESC $ B, consumed
  KANJI_OUT = 4,    // JIS: ESC ( B, ESC ( H or ESC ( J, consumed
};

constexpr ByteClass classify_sjis(unsigned char c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC) ? PAIR_WIDE : SINGLE;
}

constexpr ByteClass classify_euc(unsigned char c) {
  if (c == 0x8E) return PAIR_NARROW;
  return (c >= 0x90 && c <= 0x9F) || (c >= 0xA1 && c <= 0xFE) ? PAIR_WIDE : SINGLE;
}

constexpr bool sjis_trail_valid(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }

constexpr bool euc_trail_valid(unsigned char c) { return c >= 0xA0 && c <= 0xFE; }

// Classifies by the shift state `kanji_in`. An ESC makes it read up to two bytes ahead in
// `input`: a recognised shift escape is consumed, anything else is pushed back.
ByteClass classify_jis(unsigned char c, bool& kanji_in, job::InputStream& input);

// Every classifier takes the same arguments; the stateless ones ignore the last two.
using LeadClassifier = ByteClass (*)(unsigned char c, bool& kanji_in, job::InputStream& input);
using TrailValidator = bool (*)(unsigned char c);

namespace detail {
inline ByteClass classify_euc_entry(unsigned char c, bool&, job::InputStream&) {
  return classify_euc(c);
}
inline ByteClass classify_sjis_entry(unsigned char c, bool&, job::InputStream&) {
  return classify_sjis(c);
}
}  // namespace detail

// Indexed by KanjiCode.
inline constexpr LeadClassifier lead_classifiers[3] = {
    detail::classify_euc_entry, detail::classify_sjis_entry, classify_jis};
// Indexed by KanjiCode; there is no JIS entry.
inline constexpr TrailValidator trail_validators[2] = {euc_trail_valid, sjis_trail_valid};

inline LeadClassifier lead_classifier(job::KanjiCode code) {
  return lead_classifiers[static_cast<int>(code)];
}

}  // namespace text
