// The footer's title: the exact bytes the printer gets for a title in each code, and the title
// cut after whole characters to fit the room a footer leaves it.
#include "page/footer_title.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "encoding/title.h"
#include "support/bytes.h"

namespace {

using namespace std::string_literals;
using encoding::KanjiCode;

struct FormCase {
  const char* name;
  KanjiCode code;
  std::string title;
  std::string form;  // the bytes the printer gets
  int32_t width;     // half-width columns
};

TEST(FooterTitle, PrinterFormOfEachCode) {
  const FormCase cases[] = {
      // Well-formed titles pass unchanged.
      {"empty", KanjiCode::SJIS, "", "", 0},
      {"ascii", KanjiCode::SJIS, "notes.txt", "notes.txt", 9},
      {"sjis kanji and kana", KanjiCode::SJIS, "\x93\xfa\xb1.txt", "\x93\xfa\xb1.txt", 7},
      {"euc kanji and kana", KanjiCode::EUC, "\xc6\xfc\x8e\xb1", "\xc6\xfc\x8e\xb1", 3},
      {"jis high byte outside a run", KanjiCode::JIS, "\xb1x", "\xb1x", 2},

      // Every control byte is shown in caret notation, two columns.
      {"caret nul", KanjiCode::SJIS, "a\0b"s, "a^@b", 4},
      {"caret tab and line feed", KanjiCode::SJIS, "\t\n", "^I^J", 4},
      {"caret cr so si", KanjiCode::EUC, "\r\x0e\x0f", "^M^N^O", 6},
      {"caret esc ctrl-z unit separator del", KanjiCode::SJIS, "\x1b\x1a\x1f\x7f", "^[^Z^_^?", 8},
      {"sjis escape is no shift", KanjiCode::SJIS, "\x1b$Bx", "^[$Bx", 5},
      {"euc escape is no shift", KanjiCode::EUC, "\x1b(B", "^[(B", 4},
      {"jis control outside a run", KanjiCode::JIS, "a\tb\x7f", "a^Ib^?", 6},

      // A lead byte without a valid second byte is a geta mark; the byte after it is read again.
      {"sjis lead before lf", KanjiCode::SJIS, "\x81\n", "\x81\xac^J", 4},
      {"sjis lead before slash", KanjiCode::SJIS, "\x81/", "\x81\xac/", 3},
      {"sjis lead before del", KanjiCode::SJIS, "\x9f\x7f", "\x81\xac^?", 4},
      {"sjis lead before question mark", KanjiCode::SJIS, "\xe0?", "\x81\xac?", 3},
      {"sjis lead at the end", KanjiCode::SJIS, "ab\xfc", "ab\x81\xac", 4},
      {"euc lead before ascii", KanjiCode::EUC, "\xa1\x41", "\xa2\xae\x41", 3},
      {"euc narrow lead before space", KanjiCode::EUC, "\x8e ", "\xa2\xae ", 3},
      {"euc lead at the end", KanjiCode::EUC, "x\xc6", "x\xa2\xae", 3},
      {"euc narrow lead at the end", KanjiCode::EUC, "\x8e", "\xa2\xae", 2},

      // An 8-bit byte that is no character of the code (a printer obeys 80-9F as controls) is a
      // geta mark; outside a JIS kanji run the mark invokes the kanji set for itself alone.
      {"sjis c1 csi and bytes of no character", KanjiCode::SJIS,
       "\x9b"
       "2J\x80\xa0\xfd",
       "\x81\xac"
       "2J\x81\xac\x81\xac\x81\xac",
       10},
      {"euc c1 bytes", KanjiCode::EUC, "\x9b\xa1\x85", "\xa2\xae\xa2\xae\xa2\xae", 6},
      {"euc ss2 before a0", KanjiCode::EUC, "\x8e\xa0", "\xa2\xae\xa2\xae", 4},
      {"euc ss3 character", KanjiCode::EUC, "\x8f\xb0\xa1x", "\xa2\xaex", 3},
      {"jis c1 outside a run", KanjiCode::JIS, "a\x9b\x9c", "a\x1bn\x22\x2e\x0f\x1bn\x22\x2e\x0f",
       5},
      {"jis c1 before a run", KanjiCode::JIS, "\x90\x1b$B\x30\x21",
       "\x1bn\x22\x2e\x0f\x1bn\x30\x21\x0f", 4},
      {"jis c1 inside a run", KanjiCode::JIS, "\x1b$B\x9b\x1b(B", "\x1bn\x22\x2e\x0f", 2},

      // JIS escapes become the printer's shift codes; a run left open is closed.
      {"jis run closed", KanjiCode::JIS, "\x1b$B\x30\x21\x1b(Bx", "\x1bn\x30\x21\x0fx", 3},
      {"jis old kanji in, roman out", KanjiCode::JIS, "\x1b$@\x30\x21\x1b(J", "\x1bn\x30\x21\x0f",
       2},
      {"jis kana out", KanjiCode::JIS, "\x1b$B\x30\x21\x1b(Hz", "\x1bn\x30\x21\x0fz", 3},
      {"jis run left open", KanjiCode::JIS, "a\x1b$B\x30\x21\x46\x7c", "a\x1bn\x30\x21\x46\x7c\x0f",
       5},
      {"jis out with no run", KanjiCode::JIS, "\x1b(Bab", "\017ab", 2},
      // A shift code replaces one right before it, the closing SI included.
      {"jis kanji in last", KanjiCode::JIS, "a\x1b$B", "a\x0f", 1},
      {"jis in then out", KanjiCode::JIS, "\x1b$B\x1b(Bx", "\x0fx", 1},
      {"jis in twice", KanjiCode::JIS, "\x1b$B\x1b$@\x30\x21", "\x1bn\x30\x21\x0f", 2},
      {"jis out twice", KanjiCode::JIS, "\x1b$B\x30\x21\x1b(B\x1b(J", "\x1bn\x30\x21\x0f", 2},
      // An escape counts only whole; otherwise its bytes are characters like any other.
      {"jis unknown escape", KanjiCode::JIS, "\x1b$A", "^[$A", 4},
      {"jis escape cut short", KanjiCode::JIS, "x\x1b(", "x^[(", 4},

      // Inside a run: pairs of 0x21 to 0x7E, a space as itself, anything else a geta mark.
      {"jis space in a run", KanjiCode::JIS, "\x1b$B \x30\x21", "\x1bn \x30\x21\x0f", 3},
      {"jis control in a run", KanjiCode::JIS, "\x1b$B\t\n\x01",
       "\x1bn\x22\x2e\x22\x2e\x22\x2e\x0f", 6},
      {"jis del and high byte in a run", KanjiCode::JIS, "\x1b$B\x7f\xb0\xa1",
       "\x1bn\x22\x2e\x22\x2e\x22\x2e\x0f", 6},
      {"jis pair cut by a control byte", KanjiCode::JIS, "\x1b$B\x30\x0a\x31\x32",
       "\x1bn\x22\x2e\x22\x2e\x31\x32\x0f", 6},
      {"jis pair cut by an escape", KanjiCode::JIS, "\x1b$B\x30\x1b(Bx", "\x1bn\x22\x2e\x0fx", 3},
      {"jis pair cut by the end", KanjiCode::JIS, "\x1b$B\x30\x21\x30", "\x1bn\x30\x21\x22\x2e\x0f",
       4},
      {"jis unknown escape in a run", KanjiCode::JIS, "\x1b$B\x1b$A", "\x1bn\x22\x2e\x24\x41\x0f",
       4},
  };
  for (const FormCase& c : cases) {
    SCOPED_TRACE(c.name);
    const page::FooterTitle title(c.title, c.code);
    EXPECT_BYTES_EQ(c.form, std::string(title.bytes()));
    EXPECT_EQ(title.width(), c.width);
  }
}

// What a footer writes for the title: the kept bytes and shift codes, SI when they end in a kanji
// run, "...".
std::string written(const page::FooterTitle& title, const page::TitleFit& fit) {
  support::MemoryPrinter m;
  title.write(m.out, fit);
  if (fit.cut) m.out.put_string("...");
  return m.output();
}

TEST(FooterTitle, CutAfterWholeCharactersToFitTheRoom) {
  struct Case {
    const char* name;
    KanjiCode code;
    std::string title;
    int32_t room;     // columns
    std::string out;  // what the footer writes
    int32_t width;    // its columns
  };
  const Case cases[] = {
      {"fits exactly", KanjiCode::SJIS, "abcdef", 6, "abcdef", 6},
      {"one column over", KanjiCode::SJIS, "abcdefg", 6, "abc...", 6},
      {"empty title in no room", KanjiCode::SJIS, "", 0, "", 0},
      // A kanji that would end past the limit is left out whole.
      {"kanji at the cut", KanjiCode::SJIS, "a\x93\xfa\x96\x7b", 4, "a...", 4},
      {"kanji before the cut", KanjiCode::SJIS, "\x93\xfa\x96\x7bxyz", 6, "\x93\xfa...", 5},
      {"euc narrow kana, no room past the dots", KanjiCode::EUC, "\x8e\xb1\x8e\xb2\x8e\xb3\x8e\xb4",
       3, "...", 3},
      {"euc narrow kana cut", KanjiCode::EUC, "\x8e\xb1\x8e\xb2\x8e\xb3\x8e\xb4x", 4, "\x8e\xb1...",
       4},
      {"caret kept whole", KanjiCode::SJIS, "a\001bcdef", 5, "a...", 4},
      {"geta kept whole", KanjiCode::SJIS, "ab\x81 cdef", 7, "ab\x81\xac...", 7},
      {"jis geta outside a run kept whole", KanjiCode::JIS,
       "a\x9b"
       "bcdef",
       6, "a\x1bn\x22\x2e\x0f...", 6},
      // A JIS run cut inside is closed before the dots.
      {"jis run cut inside", KanjiCode::JIS, "\x1b$B\x30\x21\x30\x22\x30\x23", 5,
       "\x1bn\x30\x21\x0f...", 5},
      {"jis run fits", KanjiCode::JIS, "\x1b$B\x30\x21\x30\x22\x1b(B", 4,
       "\x1bn\x30\x21\x30\x22\x0f", 4},
      // The shift codes after the last kept character go.
      {"jis run after the cut", KanjiCode::JIS, "abc\x1b$B\x30\x21\x30\x22", 6, "abc...", 6},
      {"jis out after the cut", KanjiCode::JIS, "\x1b$B\x30\x21\x1b(Bxyzw", 5,
       "\x1bn\x30\x21\x0f...", 5},
      {"jis shift before the first character stays", KanjiCode::JIS, "\x1b(Babcdef", 5, "\017ab...",
       5},
      // When no character fits, only the dots are written.
      {"no character fits", KanjiCode::SJIS, "abcd", 3, "...", 3},
      {"no kanji fits", KanjiCode::SJIS, "\x93\xfa\x96\x7b", 3, "...", 3},
      {"no jis pair fits", KanjiCode::JIS, "\x1b$B\x30\x21\x30\x22\x1b(Bx", 4, "...", 3},
      {"room below the dots", KanjiCode::SJIS, "abcd", 1, "...", 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const page::FooterTitle title(c.title, c.code);
    const page::TitleFit fit = title.fit(c.room);
    EXPECT_BYTES_EQ(c.out, written(title, fit));
    EXPECT_EQ(fit.width, c.width);
  }
}

}  // namespace
