// Shift-JIS titles rewritten in EUC and JIS: every pair against glibc's iconv, half-width kana,
// the kanji run's shifts, and bytes that begin no character.
#include "encoding/sjis_convert.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "support/bytes.h"
#include "support/iconv.h"

namespace {

using encoding::KanjiCode;
using encoding::sjis_to_code;

using support::iconv_whole;

// Every Shift-JIS pair that glibc knows (rows 1 to 94) converts as iconv converts it.
TEST(SjisToCode, EveryPairAsIconvWritesItInEucAndJis) {
  // Counts only the pairs that iconv turned into two EUC bytes, so the closing check fails if
  // iconv rejected nearly every pair and the loop compared almost nothing.
  int checked = 0;
  // Leads run 81-9F and E0-EF. A0-DF are skipped because in Shift-JIS they open no pair, and leads
  // past EF fall beyond row 94.
  for (int lead = 0x81; lead <= 0xEF; ++lead) {
    if (lead >= 0xA0 && lead < 0xE0) continue;
    // Trails 40-FC except 7F: the trail range the Shift-JIS pair check accepts.
    for (int trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const std::string pair{static_cast<char>(lead), static_cast<char>(trail)};
      const std::string euc = iconv_whole("EUC-JP", "SHIFT_JIS", pair);
      if (euc.size() != 2) continue;  // a cell glibc leaves unassigned, or one outside JIS X 0208
      ++checked;
      // ASSERT stops at the first mismatching pair, so one wrong row reports once instead of for
      // each of its cells.
      ASSERT_TRUE(support::bytes_equal(euc, sjis_to_code(pair, KanjiCode::EUC)))
          << std::hex << lead << " " << trail;
      // The JIS result is compared whole, so the ESC $ B before the pair and the ESC ( B after it
      // must also match what iconv writes.
      const std::string jis = iconv_whole("ISO-2022-JP", "SHIFT_JIS", pair);
      ASSERT_TRUE(support::bytes_equal(jis, sjis_to_code(pair, KanjiCode::JIS)))
          << std::hex << lead << " " << trail;
    }
  }
  EXPECT_GT(checked, 6800);  // JIS X 0208 has 6,879 characters
}

TEST(SjisToCode, HalfWidthKanaAsIconvWritesThemInEuc) {
  // Each kana goes in as a single byte. In EUC iconv writes it as two bytes, 8E then the kana.
  for (int kana = 0xA1; kana <= 0xDF; ++kana) {
    const std::string one(1, static_cast<char>(kana));
    EXPECT_TRUE(support::bytes_equal(iconv_whole("EUC-JP", "SHIFT_JIS", one),
                                     sjis_to_code(one, KanjiCode::EUC)));
  }
}

// In these cases, a byte that opens no character, or a pair beyond row 94, becomes the geta mark.
// In EUC that is A2 AE; inside a JIS run it is 22 2E. A bad trail is not consumed and is read
// again.
TEST(SjisToCode, Cases) {
  const struct Case {
    const char* name;
    std::string sjis;
    KanjiCode code;
    std::string expected;
  } cases[] = {
      {"Shift-JIS unchanged", "a\x82\xa0\x1b$B\xb1", KanjiCode::SJIS, "a\x82\xa0\x1b$B\xb1"},
      {"ASCII stays outside any run", "Title 1", KanjiCode::JIS, "Title 1"},
      {"one run for neighbouring pairs", "a\x82\xa0\x82\xa2z", KanjiCode::JIS,
       "a\x1b$B\x24\x22\x24\x24\x1b(Bz"},
      {"a run left open at the end is closed", "\x88\x9f", KanjiCode::JIS, "\x1b$B\x30\x21\x1b(B"},
      {"half-width kana in full width in JIS", "\xb1\xb0\xde\xa6", KanjiCode::JIS,
       "\x1b$B\x25\x22\x21\x3c\x21\x2b\x25\x72\x1b(B"},
      {"half-width kana with 8E in EUC", "\xb1", KanjiCode::EUC, "\x8e\xb1"},
      {"ESC as ^[ in JIS: it opens no run", "\x1b$Bx", KanjiCode::JIS, "^[$Bx"},
      {"ESC stays a control byte in EUC", "\x1b$B", KanjiCode::EUC, "\x1b$B"},
      {"other control bytes pass", "\x0e\x0f\x7f", KanjiCode::JIS, "\x0e\x0f\x7f"},
      {"lead byte at the end", "a\x82", KanjiCode::EUC, "a\xa2\xae"},
      {"lead byte before an invalid trail: the trail is read again",
       "\x82\x0a"
       "b",
       KanjiCode::EUC,
       "\xa2\xae\x0a"
       "b"},
      {"row beyond 94", "\xf0\x40", KanjiCode::EUC, "\xa2\xae@"},
      {"geta inside a JIS run", "\x82\xa0\xf0\x40", KanjiCode::JIS,
       "\x1b$B\x24\x22\x22\x2e\x1b(B@"},
      {"bytes that begin no character", "\x80\xa0\xfd\xff", KanjiCode::EUC,
       "\xa2\xae\xa2\xae\xa2\xae\xa2\xae"},
      {"empty", "", KanjiCode::JIS, ""},
  };
  // bytes_equal compares the raw bytes, and the case name in the message tells which case failed.
  for (const Case& c : cases) {
    EXPECT_TRUE(support::bytes_equal(c.expected, sjis_to_code(c.sjis, c.code))) << c.name;
  }
}

}  // namespace
