// Telling an input's kanji code from its first bytes: Japanese text in each code as iconv writes
// it, short and ambiguous inputs, the window's edge, and the invalid-byte counts that decide
// between EUC and Shift-JIS.
#include "encoding/detect.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

#include "support/iconv.h"

namespace encoding {
// Readable names in failure messages.
void PrintTo(KanjiCode code, std::ostream* out) {
  *out << code_name(code);
}
}  // namespace encoding

namespace {

using encoding::detect_code;
using encoding::KanjiCode;

using support::convert;

// Kanji, hiragana, katakana, half-width katakana, full-width and ASCII punctuation and digits.
// (No backslash or tilde: Shift-JIS puts the yen sign and the overline at their places.)
const char* const kParagraphs[] = {
    ("東京の天気は晴れのち曇り、最高気温は２３度の予想です。午後からは駅前のﾊﾟｿｺﾝ教室で"
     "「はじめてのプログラミング」講座が開かれます。\n"
     "詳しくは案内のページ（https://example.jp/info）をご覧ください。参加費は500円です。\n"),
    ("拝啓　新緑の候、皆様にはますますご清栄のこととお慶び申し上げます。\n"
     "さて、来月１０日（金）に予定しております会議について、資料をお送りいたします。"
     "ﾃﾞｰﾀはCSV形式で、合計1,234件です。ご確認のほど、よろしくお願いいたします。\n敬具\n"),
    ("吾輩は猫である。名前はまだ無い。どこで生れたかとんと見当がつかぬ。"
     "何でも薄暗いじめじめした所でニャーニャー泣いていた事だけは記憶している。\n"),
};

struct Target {
  const char* iconv_name;
  KanjiCode code;
};
// ISO-2022-JP has no half-width katakana; ISO-2022-JP-3 writes them after ESC ( I and writes
// everything else as ISO-2022-JP does (ESC $ B, ESC ( B).
const Target kTargets[] = {
    {"SHIFT_JIS", KanjiCode::SJIS},
    {"EUC-JP", KanjiCode::EUC},
    {"ISO-2022-JP-3", KanjiCode::JIS},
    {"UTF-8", KanjiCode::UTF8},
};

TEST(DetectCode, JapaneseParagraphsInEachCode) {
  for (const char* paragraph : kParagraphs) {
    for (const Target& target : kTargets) {
      const std::string text = convert(target.iconv_name, paragraph);
      EXPECT_EQ(detect_code(text, false), target.code) << target.iconv_name << ": " << paragraph;
      EXPECT_EQ(detect_code(text, true), target.code) << target.iconv_name << ": " << paragraph;
    }
  }
  // Plain ISO-2022-JP, for a text that needs no half-width katakana.
  EXPECT_EQ(detect_code(convert("ISO-2022-JP", kParagraphs[2]), false), KanjiCode::JIS);
}

// A long input is judged on its first 64 KiB, which may end inside a character: the character
// is completed by the bytes after the window and must not tip the judgement.
TEST(DetectCode, LongTextCutAtTheWindowsEdge) {
  constexpr std::size_t kWindow = 64 * 1024;
  for (const char* paragraph : kParagraphs) {
    for (const Target& target : kTargets) {
      const std::string once = convert(target.iconv_name, paragraph);
      std::string text;
      while (text.size() < kWindow + 8) text += once;
      // Four window ends in a row: in a text of two- and three-byte characters some fall inside
      // one.
      for (std::size_t end = kWindow - 3; end <= kWindow; ++end) {
        EXPECT_EQ(detect_code(std::string_view(text).substr(0, end), true), target.code)
            << target.iconv_name << " window of " << end << ": " << paragraph;
      }
    }
  }
}

TEST(DetectCode, AsciiAndEscapes) {
  struct Case {
    const char* name;
    std::string window;
    KanjiCode code;
  };
  const Case cases[] = {
      {"empty", "", KanjiCode::SJIS},
      {"plain text", "Dear all,\nthe meeting is at 10:00.\n", KanjiCode::SJIS},
      {"control bytes", std::string("\t\f\x01\x7f\0x", 6), KanjiCode::SJIS},
      {"kanji-in ESC $ B", "\x1b$B$\"\x1b(B\n", KanjiCode::JIS},
      {"kanji-in ESC $ @", "\x1b$@$\"\x1b(J\n", KanjiCode::JIS},
      {"kanji-in alone", "\x1b$B", KanjiCode::JIS},
      {"kanji-out alone", "abc\x1b(B\n", KanjiCode::SJIS},
      {"ESC $ A is no JIS kanji-in", "\x1b$A!!", KanjiCode::SJIS},
      {"ESC $ ( D is no JIS kanji-in", "\x1b$(D!!", KanjiCode::SJIS},
      {"ESC $ cut at the end", "abc\x1b$", KanjiCode::SJIS},
      {"ESC $ B in UTF-8 text", "\xe6\x97\xa5\xe6\x9c\xac \x1b$BF|\x1b(B\n", KanjiCode::JIS},
      {"ESC $ B in Shift-JIS text", "\x93\xfa\x96\x7b\x1b$BF|\x1b(B", KanjiCode::JIS},
      {"ESC $ @ in EUC text", "\xc6\xfc\xcb\xdc\x1b$@F|\x1b(B", KanjiCode::JIS},
      {"ESC $ B far into the window", std::string(60000, 'a') + "\x1b$B", KanjiCode::JIS},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(detect_code(c.window, false), c.code) << c.name;
    EXPECT_EQ(detect_code(c.window, true), c.code) << c.name;
  }
}

// A few characters say little: Shift-JIS half-width katakana (A1-DF) pair up as EUC characters,
// EUC and Shift-JIS bytes can be well-formed UTF-8, and a tie goes to EUC unless a byte in 80-9F
// (other than 8E, 8F) shows Shift-JIS.
TEST(DetectCode, ShortInputs) {
  struct Case {
    const char* text;  // UTF-8
    const char* iconv_name;
    KanjiCode code;  // as found in a whole input of these bytes alone
  };
  const Case cases[] = {
      // Shift-JIS: a lead in 81-9F settles it.
      {"あ", "SHIFT_JIS", KanjiCode::SJIS},      // 82 A0
      {"日本", "SHIFT_JIS", KanjiCode::SJIS},    // 93 FA 96 7B
      {"日本語", "SHIFT_JIS", KanjiCode::SJIS},  // 93 FA 96 7B 8C EA
      {"ア", "SHIFT_JIS", KanjiCode::SJIS},      // 83 41
      {"ｱ", "SHIFT_JIS", KanjiCode::SJIS},       // B1: an EUC lead left alone
      {"ｱｲｳ", "SHIFT_JIS", KanjiCode::SJIS},     // B1 B2 B3: one EUC pair, one lone
      {"ｱｲ", "SHIFT_JIS", KanjiCode::EUC},       // B1 B2: an EUC kanji as well
      {"鮃", "SHIFT_JIS", KanjiCode::EUC},       // E9 B7: an EUC kanji as well
      {"ﾃｽ", "SHIFT_JIS", KanjiCode::UTF8},      // C3 BD: UTF-8 for U+00BD
      // EUC: every character is valid in EUC; Shift-JIS never fewer invalid bytes.
      {"あ", "EUC-JP", KanjiCode::EUC},      // A4 A2
      {"日本", "EUC-JP", KanjiCode::EUC},    // C6 FC CB DC
      {"日本語", "EUC-JP", KanjiCode::EUC},  // ... B8 EC: EC cut for Shift-JIS
      {"ｱ", "EUC-JP", KanjiCode::EUC},       // 8E B1: valid in both, 8E is EUC's
      {"叩", "EUC-JP", KanjiCode::UTF8},     // C3 A1: UTF-8 for U+00E1
      // JIS and UTF-8 are told apart whatever the length.
      {"あ", "ISO-2022-JP", KanjiCode::JIS},
      {"日本語", "ISO-2022-JP", KanjiCode::JIS},
      {"あ", "UTF-8", KanjiCode::UTF8},
      {"日本語", "UTF-8", KanjiCode::UTF8},
      {"ｱ", "UTF-8", KanjiCode::UTF8},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(detect_code(convert(c.iconv_name, c.text), false), c.code)
        << c.iconv_name << ": " << c.text;
  }
}

// UTF-8 cut by the window's end is UTF-8 only when the input goes on; without more input the
// cut bytes are invalid and the EUC/Shift-JIS counts decide.
TEST(DetectCode, Utf8CutAtTheWindowsEnd) {
  struct Case {
    const char* name;
    std::string window;
    bool more;
    KanjiCode code;
  };
  const Case cases[] = {
      {"cut after the lead, more", "\xe6\x97\xa5\xe6\x9c\xac\xe8", true, KanjiCode::UTF8},
      {"cut after two, more", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa", true, KanjiCode::UTF8},
      {"cut four-byte, more", "\xe6\x97\xa5\xf0\x9f\x98", true, KanjiCode::UTF8},
      // E6 97, A5, E6 9C, AC, E8 AA: all Shift-JIS; EUC stumbles over 97 and 9C.
      {"cut after two, no more", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa", false, KanjiCode::SJIS},
      {"only a cut sequence, more", "\xe3\x81", true, KanjiCode::UTF8},
      // E3 81: a Shift-JIS pair; in EUC E3 then 81 start nothing.
      {"only a cut sequence, no more", "\xe3\x81", false, KanjiCode::SJIS},
      // A bad byte before the end is not excused by more input.
      {"bad continuation, more", "\xe6\x97\xa5\xe6\x41\xe8", true, KanjiCode::SJIS},
      {"cut then ASCII, more",
       "\xe6\x97\xa5\xe8\xaa"
       "a",
       true, KanjiCode::SJIS},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(detect_code(c.window, c.more), c.code) << c.name;
  }
}

// The counts that decide between EUC and Shift-JIS, on bytes made to differ by one either way
// and to tie, with and without a byte in 80-9F.
TEST(DetectCode, InvalidByteCounts) {
  struct Case {
    const char* name;
    std::string window;
    bool more;
    std::size_t euc_invalid, sjis_invalid;
    KanjiCode code;
  };
  const Case cases[] = {
      // EUC one fewer.
      {"EUC fewer", "\xa4\xfd", false, 0, 1, KanjiCode::EUC},  // A4 FD: EUC pair; FD bad
      {"EUC fewer despite 90", "\x90\x40\xa1\xfd\xa1\xfd", false, 1, 2, KanjiCode::EUC},
      // Shift-JIS one fewer.
      {"Shift-JIS fewer", "\xe0\x40", false, 1, 0, KanjiCode::SJIS},  // 40 no EUC trail
      {"Shift-JIS fewer, lone lead", "\xa4", false, 1, 0, KanjiCode::SJIS},
      {"Shift-JIS fewer, 8E only", "\x8e\xb1\xe0\x40", false, 1, 0, KanjiCode::SJIS},
      // Ties.
      {"tie at none", "\xa4\xa2", false, 0, 0, KanjiCode::EUC},
      {"tie at one, no 80-9F", "\xa4\xa2\xa0", false, 1, 1, KanjiCode::EUC},  // A0 in neither
      {"tie at one with 80", "a\x80", false, 1, 1, KanjiCode::SJIS},
      {"tie at one with 9F", "\x9f ", false, 1, 1, KanjiCode::SJIS},
      {"tie with 8E only", "\x8e\xb1", false, 0, 0, KanjiCode::EUC},
      {"tie with 8F only", "\x8f\xa1\xa1", false, 0, 0, KanjiCode::EUC},
      {"tie with 8E and 80", "\x8e\xb1\x80", false, 1, 1, KanjiCode::SJIS},
      // Each invalid byte counts one and decoding goes on at the next byte.
      {"resync after a bad lead", "\xfd\x82\xa0", false, 3, 1, KanjiCode::SJIS},
      {"resync inside a pair", "\x8e\xe0\xa4\xa2\xa4", false, 1, 0, KanjiCode::SJIS},
      {"bad second of three", "\x8f\x41\xa1\xa1", false, 1, 0, KanjiCode::SJIS},
      {"bad third of three", "\x8f\xa1\x41", false, 2, 0, KanjiCode::SJIS},
      {"half-width DF", "\x8e\xdf", false, 0, 0, KanjiCode::EUC},
      {"half-width above DF", "\x8e\xe0\x41", false, 2, 0, KanjiCode::SJIS},
      {"FD and FE", "\xfd\xfe", false, 0, 2, KanjiCode::EUC},
      {"trail 7F", "\x88\x7f", false, 1, 1, KanjiCode::SJIS},
      {"trail 80", "\x88\x80\xfd\xfe", false, 2, 2, KanjiCode::SJIS},  // FD FE: EUC only
      // A character cut at the window's end counts only when the input ends there too.
      {"EUC cut, no more", "\xa4\xa2\xa4", false, 1, 0, KanjiCode::SJIS},
      {"EUC cut, more", "\xa4\xa2\xa4", true, 0, 0, KanjiCode::EUC},
      {"three-byte cut after two, no more", "\xa4\xa2\x8f\xa1", false, 2, 0, KanjiCode::SJIS},
      {"three-byte cut after two, more", "\xa4\xa2\x8f\xa1", true, 0, 0, KanjiCode::EUC},
      {"half-width cut, no more", "\xa4\xa2\x8e", false, 1, 1, KanjiCode::EUC},
      {"half-width cut, more", "\xa4\xa2\x8e", true, 0, 0, KanjiCode::EUC},
      {"Shift-JIS cut, no more", "\x82\xa0\x82", false, 3, 1, KanjiCode::SJIS},
      {"Shift-JIS cut, more", "\x82\xa0\x82", true, 3, 0, KanjiCode::SJIS},
      {"bad then cut, more", "\xa4\x41\xa4", true, 1, 0, KanjiCode::SJIS},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encoding::euc_invalid_bytes(c.window, c.more), c.euc_invalid) << c.name;
    EXPECT_EQ(encoding::sjis_invalid_bytes(c.window, c.more), c.sjis_invalid) << c.name;
    EXPECT_EQ(detect_code(c.window, c.more), c.code) << c.name;
  }
}

// Only a UTF-16 mark names a code; the bytes after it are not looked at.
TEST(DetectCode, ByteOrderMarks) {
  struct MarkCase {
    const char* name;
    std::string start;
    std::optional<KanjiCode> code;
  };
  const MarkCase cases[] = {
      {"utf-16 little-endian", std::string("\xff\xfe\x61\0", 4), KanjiCode::UTF16},
      {"utf-16 big-endian", std::string("\xfe\xff\0a", 4), KanjiCode::UTF16},
      {"a mark alone", "\xfe\xff", KanjiCode::UTF16},
      {"a mark before bytes of any code", "\xff\xfe\xb0\xa1\x1b$B", KanjiCode::UTF16},
      {"empty", "", std::nullopt},
      {"half a mark", "\xff", std::nullopt},
      {"FF FF", "\xff\xff", std::nullopt},
      {"a mark not at the start", "a\xff\xfe", std::nullopt},
      {"utf-8 mark", "\xef\xbb\xbf\x61", std::nullopt},
  };
  for (const MarkCase& c : cases) EXPECT_EQ(encoding::code_of_mark(c.start), c.code) << c.name;
}

TEST(DetectCode, Names) {
  EXPECT_EQ(encoding::code_name(KanjiCode::SJIS), "Shift-JIS");
  EXPECT_EQ(encoding::code_name(KanjiCode::EUC), "EUC");
  EXPECT_EQ(encoding::code_name(KanjiCode::JIS), "JIS");
  EXPECT_EQ(encoding::code_name(KanjiCode::UTF8), "UTF-8");
  EXPECT_EQ(encoding::code_name(KanjiCode::UTF16), "UTF-16");
}

}  // namespace
