// Classifiers, trail validators, the JIS escape pairs and display widths, over every byte and
// every pair of bytes.
#include "encoding/kanji.h"

#include <gtest/gtest.h>

namespace {

using encoding::ByteClass;
using encoding::KanjiCode;

bool in(int c, int low, int high) {
  return c >= low && c <= high;
}

TEST(Classifiers, EveryByteValue) {
  for (int c = 0; c < 256; ++c) {
    const auto b = static_cast<unsigned char>(c);
    const ByteClass sjis =
        in(c, 0x81, 0x9F) || in(c, 0xE0, 0xFC) ? encoding::PAIR_WIDE : encoding::SINGLE;
    const ByteClass euc = c == 0x8E                                ? encoding::PAIR_NARROW
                          : in(c, 0x90, 0x9F) || in(c, 0xA1, 0xFE) ? encoding::PAIR_WIDE
                                                                   : encoding::SINGLE;
    EXPECT_EQ(encoding::classify_sjis(b), sjis) << c;
    EXPECT_EQ(encoding::classify_euc(b), euc) << c;
    EXPECT_EQ(encoding::sjis_trail_valid(b), in(c, 0x40, 0xFC) && c != 0x7F) << c;
    EXPECT_EQ(encoding::euc_trail_valid(b), in(c, 0xA0, 0xFE)) << c;

    // The dispatch by code reaches the code's own classifier.
    EXPECT_EQ(encoding::classify_byte(KanjiCode::EUC, b), euc) << c;
    EXPECT_EQ(encoding::classify_byte(KanjiCode::SJIS, b), sjis) << c;
  }
  // The boundaries named by users' bug reports.
  for (const int c : {0x80, 0xA0, 0xDF, 0xFD}) {
    EXPECT_EQ(encoding::classify_sjis(static_cast<unsigned char>(c)), encoding::SINGLE) << c;
  }
  for (const int c : {0x8F, 0xA0, 0xFF}) {
    EXPECT_EQ(encoding::classify_euc(static_cast<unsigned char>(c)), encoding::SINGLE) << c;
  }
}

// Every pair after an ESC, the end-of-input marker (-1) included on either side.
TEST(Classifiers, JisEscapeOfEveryPair) {
  for (int first = -1; first < 256; ++first) {
    for (int second = -1; second < 256; ++second) {
      ByteClass expected = encoding::SINGLE;
      if (first == '$' && (second == '@' || second == 'B')) expected = encoding::KANJI_IN;
      if (first == '(' && (second == 'B' || second == 'H' || second == 'J')) {
        expected = encoding::KANJI_OUT;
      }
      ASSERT_EQ(encoding::jis_escape(first, second), expected) << first << " " << second;
    }
  }
}

// The columns a character takes follow from the class of its first byte: the line reader and the
// title measure count with char_width, so it must say what the classifiers mean.
TEST(CharWidth, AgreesWithTheClassifiers) {
  for (int c = 0; c < 256; ++c) {
    const auto b = static_cast<unsigned char>(c);
    // Shift-JIS: a lead byte opens a kanji two columns wide; every other byte, half-width kana
    // (0xA1 to 0xDF) among them, is one column.
    const int sjis_width = in(c, 0x81, 0x9F) || in(c, 0xE0, 0xFC) ? 2 : 1;
    // EUC: SS2 (0x8E) opens a half-width kana, one column for two bytes; the other leads a kanji.
    const int euc_width = in(c, 0x90, 0x9F) || in(c, 0xA1, 0xFE) ? 2 : 1;
    EXPECT_EQ(encoding::char_width(encoding::classify_sjis(b)), sjis_width) << c;
    EXPECT_EQ(encoding::char_width(encoding::classify_euc(b)), euc_width) << c;
  }
  // A JIS shift escape takes no column.
  EXPECT_EQ(encoding::char_width(encoding::KANJI_IN), 0);
  EXPECT_EQ(encoding::char_width(encoding::KANJI_OUT), 0);
}

}  // namespace
