// Footer titles: where a file's title starts after the last dividing slash, and the columns its
// pieces print in (control bytes in caret notation, pairs with no printable form as geta marks,
// JIS shifts taking none).
#include "encoding/title.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

using encoding::KanjiCode;

// The columns of a title's printable form, piece by piece.
int printed_width(std::string_view title, KanjiCode code) {
  int width = 0;
  bool kanji = false;
  for (std::size_t i = 0; i < title.size();) {
    const encoding::TitleUnit unit = encoding::read_title_unit(title, i, code, kanji);
    if (unit.piece == encoding::TitlePiece::KANJI_IN) kanji = true;
    if (unit.piece == encoding::TitlePiece::KANJI_OUT) kanji = false;
    width += unit.width;
    i += static_cast<std::size_t>(unit.size);
  }
  return width;
}

struct TitleCase {
  const char* name;
  KanjiCode code;
  std::string text;
  bool split;
  std::string title;
  int width;
};

TEST(Title, StartsAfterTheLastDividingSlashAndPrintsInItsPiecesColumns) {
  const TitleCase cases[] = {
      {"empty", KanjiCode::SJIS, "", true, "", 0},
      {"plain", KanjiCode::SJIS, "notes.txt", true, "notes.txt", 9},
      {"path", KanjiCode::SJIS, "dir/sub/notes.txt", true, "notes.txt", 9},
      {"trailing slash", KanjiCode::SJIS, "dir/", true, "", 0},
      {"backslash path", KanjiCode::SJIS, "dir\\notes.txt", true, "dir\\notes.txt", 13},
      {"no split", KanjiCode::SJIS, "a/b", false, "a/b", 3},
      {"sjis kanji", KanjiCode::SJIS, "\x93\xfa\x96\x7b.txt", true, "\x93\xfa\x96\x7b.txt", 8},
      // A lead byte still hides the slash after it from the split, though it prints as a geta
      // mark and the slash as itself.
      {"sjis slash as trail byte", KanjiCode::SJIS, "\x81/x", true, "\x81/x", 4},
      {"sjis slash after a kanji", KanjiCode::SJIS, "\x93\xfa/ab", true, "ab", 2},
      {"sjis half-width kana", KanjiCode::SJIS, "\xb1\xb2", true, "\xb1\xb2", 2},
      {"sjis lone lead at end", KanjiCode::SJIS, "ab\x81", true, "ab\x81", 4},
      {"sjis lead before a control byte", KanjiCode::SJIS, "\x81\x01", true, "\x81\x01", 4},
      {"sjis control bytes", KanjiCode::SJIS, "\t\x1b\x7f\x0e", true, "\t\x1b\x7f\x0e", 8},
      {"sjis escape is no shift", KanjiCode::SJIS, "\x1b$B", true, "\x1b$B", 4},
      {"euc kanji and kana", KanjiCode::EUC, "\xc6\xfc\x8e\xb1", true, "\xc6\xfc\x8e\xb1", 3},
      {"euc lead takes the slash", KanjiCode::EUC, "\xc6/x", true, "\xc6/x", 4},
      {"euc narrow lead before a space", KanjiCode::EUC, "\x8e a", true, "\x8e a", 4},
      // 8-bit bytes that are no character of the code are geta marks, as in text.
      {"euc ss2 before a0", KanjiCode::EUC, "\x8e\xa0", true, "\x8e\xa0", 4},
      {"euc c1 bytes", KanjiCode::EUC, "\x80\x9b\xa0\xff", true, "\x80\x9b\xa0\xff", 8},
      {"euc c1 byte divides no more", KanjiCode::EUC, "\x9b/ab", true, "ab", 2},
      {"euc ss3 character", KanjiCode::EUC, "\x8f\xa1\xa1x", true, "\x8f\xa1\xa1x", 3},
      {"euc ss3 alone", KanjiCode::EUC, "\x8fx", true, "\x8fx", 3},
      {"euc ss3 cut short", KanjiCode::EUC, "\x8f\xa1", true, "\x8f\xa1", 4},
      {"sjis bytes of no character", KanjiCode::SJIS, "\x80\xa0\xfd\xff", true, "\x80\xa0\xfd\xff",
       8},
      {"jis c1 byte outside a run", KanjiCode::JIS,
       "a\x9b"
       "2J",
       true,
       "a\x9b"
       "2J",
       5},
      {"euc slash after a kana", KanjiCode::EUC, "\x8e\xb1/a", true, "a", 1},
      {"euc lone narrow lead", KanjiCode::EUC, "\x8e", true, "\x8e", 2},
      {"jis run", KanjiCode::JIS, "\x1b$B\x46\x7c\x1b(Bx", true, "\x1b$B\x46\x7c\x1b(Bx", 3},
      {"jis slash in a kanji run", KanjiCode::JIS, "\x1b$B/a\x1b(B", true, "\x1b$B/a\x1b(B", 2},
      {"jis slash outside", KanjiCode::JIS, "a/\x1b$@\x30\x21", true, "\x1b$@\x30\x21", 2},
      {"jis slash after the run", KanjiCode::JIS, "\x1b$B\x30\x21\x1b(J/ab", true, "ab", 2},
      {"jis unknown escape", KanjiCode::JIS, "\x1b$A", true, "\x1b$A", 4},
      {"jis escape cut short", KanjiCode::JIS, "x\x1b$", true, "x\x1b$", 4},
      {"jis lone byte in run", KanjiCode::JIS, "\x1b$Babc", true, "\x1b$Babc", 4},
      {"jis control bytes in and out of a run", KanjiCode::JIS, "\t\x1b$B\t\x7f \x1b(B", true,
       "\t\x1b$B\t\x7f \x1b(B", 7},
      {"jis high byte outside a run", KanjiCode::JIS, "\xb1", true, "\xb1", 1},
  };
  for (const TitleCase& c : cases) {
    const std::string_view text(c.text);
    const std::string_view title = c.split ? encoding::file_title(text, c.code) : text;
    EXPECT_EQ(title, c.title) << c.name;
    EXPECT_EQ(printed_width(title, c.code), c.width) << c.name;
    // The title is the tail of the name, not a copy.
    EXPECT_EQ(title.data() + title.size(), text.data() + text.size()) << c.name;
  }
}

}  // namespace
