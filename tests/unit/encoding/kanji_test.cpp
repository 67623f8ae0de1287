// Classifiers and trail validators over every byte, and the JIS escape reader.
#include <gtest/gtest.h>

#include "job/input.h"
#include "text/kanji.h"

namespace {

using job::InputStream;
using text::ByteClass;

bool in(int c, int low, int high) { return c >= low && c <= high; }

TEST(Classifiers, EveryByteValue) {
  for (int c = 0; c < 256; ++c) {
    const auto b = static_cast<unsigned char>(c);
    const ByteClass sjis = in(c, 0x81, 0x9F) || in(c, 0xE0, 0xFC) ? text::PAIR_WIDE : text::SINGLE;
    const ByteClass euc = c == 0x8E                                     ? text::PAIR_NARROW
                          : in(c, 0x90, 0x9F) || in(c, 0xA1, 0xFE) ? text::PAIR_WIDE
                                                                        : text::SINGLE;
    EXPECT_EQ(text::classify_sjis(b), sjis) << c;
    EXPECT_EQ(text::classify_euc(b), euc) << c;
    EXPECT_EQ(text::sjis_trail_valid(b), in(c, 0x40, 0xFC) && c != 0x7F) << c;
    EXPECT_EQ(text::euc_trail_valid(b), in(c, 0xA0, 0xFE)) << c;

    // The tables dispatch to the same functions.
    InputStream none;
    bool kanji_in = false;
    EXPECT_EQ(text::lead_classifiers[0](b, kanji_in, none), euc);
    EXPECT_EQ(text::lead_classifiers[1](b, kanji_in, none), sjis);
    EXPECT_EQ(text::trail_validators[0](b), text::euc_trail_valid(b));
    EXPECT_EQ(text::trail_validators[1](b), text::sjis_trail_valid(b));
  }
  // The boundaries named by users' bug reports.
  for (const int c : {0x80, 0xA0, 0xDF, 0xFD}) EXPECT_EQ(text::classify_sjis(c), text::SINGLE);
  for (const int c : {0x8F, 0xA0, 0xFF}) EXPECT_EQ(text::classify_euc(c), text::SINGLE);
}

struct JisCase {
  const char* name;
  std::string input;    // the first byte is classified, the rest is the input after it
  bool kanji_before;
  ByteClass expected;
  bool kanji_after;
  std::string remaining;  // what the input delivers afterwards
};

TEST(Classifiers, JisEscapes) {
  const JisCase cases[] = {
      {"kanji in B", "\x1b$B\x30\x21", false, text::KANJI_IN, true, "\x30\x21"},
      {"kanji in @", "\x1b$@", false, text::KANJI_IN, true, ""},
      {"kanji out J", "\x1b(Jx", true, text::KANJI_OUT, false, "x"},
      {"kanji out H", "\x1b(H", true, text::KANJI_OUT, false, ""},
      {"kanji out B while out", "\x1b(B", false, text::KANJI_OUT, false, ""},
      {"unknown $", "\x1b$A", false, text::SINGLE, false, "$A"},
      {"unknown (", "\x1b(I", true, text::PAIR_WIDE, true, "(I"},
      {"four-byte escape", "\x1b$(D", false, text::SINGLE, false, "$(D"},
      {"other", "\x1bx", false, text::SINGLE, false, "x"},
      {"other in kanji", "\x1bx", true, text::PAIR_WIDE, true, "x"},
      {"ends after $", "\x1b$", false, text::SINGLE, false, "$"},
      {"ends after ESC", "\x1b", false, text::SINGLE, false, ""},
      {"space in kanji", " ", true, text::PAIR_WIDE, true, ""},
      {"letter outside", "a", false, text::SINGLE, false, ""},
  };
  for (const JisCase& c : cases) {
    InputStream input;
    input.attach_memory(std::string_view(c.input).substr(1), true, InputStream::Mode::TEXT);
    bool kanji_in = c.kanji_before;
    EXPECT_EQ(text::classify_jis(static_cast<unsigned char>(c.input[0]), kanji_in, input),
              c.expected)
        << c.name;
    EXPECT_EQ(kanji_in, c.kanji_after) << c.name;
    std::string rest;
    for (int b = input.get(); b != InputStream::END; b = input.get()) rest += static_cast<char>(b);
    EXPECT_EQ(rest, c.remaining) << c.name;
  }
}

}  // namespace
