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
    // An 8-bit byte is a character only where it opens one or is a half-width kana; any other
    // is no character (a printer obeys 80-9F as controls).
    ByteClass sjis = c < 0x80 || in(c, 0xA1, 0xDF) ? encoding::SINGLE : encoding::NO_CHARACTER;
    if (in(c, 0x81, 0x9F) || in(c, 0xE0, 0xFC)) sjis = encoding::PAIR_WIDE;
    ByteClass euc = c < 0x80 ? encoding::SINGLE : encoding::NO_CHARACTER;
    if (c == 0x8E) euc = encoding::PAIR_NARROW;
    if (c == 0x8F) euc = encoding::SS3;
    if (in(c, 0xA1, 0xFE)) euc = encoding::PAIR_WIDE;
    const ByteClass jis = c < 0x80 || in(c, 0xA1, 0xDF) ? encoding::SINGLE : encoding::NO_CHARACTER;
    EXPECT_EQ(encoding::classify_sjis(b), sjis) << c;
    EXPECT_EQ(encoding::classify_euc(b), euc) << c;
    EXPECT_EQ(encoding::classify_jis_single(b), jis) << c;
    EXPECT_EQ(encoding::sjis_trail_valid(b), in(c, 0x40, 0xFC) && c != 0x7F) << c;
    EXPECT_EQ(encoding::euc_trail_valid(b), in(c, 0xA1, 0xFE)) << c;
    EXPECT_EQ(encoding::euc_kana_valid(b), in(c, 0xA1, 0xDF)) << c;

    // The dispatch by code reaches the code's own classifier.
    EXPECT_EQ(encoding::classify_byte(KanjiCode::EUC, b), euc) << c;
    EXPECT_EQ(encoding::classify_byte(KanjiCode::SJIS, b), sjis) << c;
    EXPECT_EQ(encoding::classify_byte(KanjiCode::JIS, b), jis) << c;
    EXPECT_EQ(encoding::classify_byte(KanjiCode::UTF8, b), sjis) << c;  // the converted bytes
    EXPECT_EQ(encoding::classify_byte(KanjiCode::UTF16, b), sjis) << c;
  }
  // The boundaries a printer would obey as controls, or that open no character.
  for (const int c : {0x80, 0xA0, 0xFD, 0xFF}) {
    EXPECT_EQ(encoding::classify_sjis(static_cast<unsigned char>(c)), encoding::NO_CHARACTER) << c;
  }
  for (const int c : {0x80, 0x8D, 0x90, 0x9B, 0x9F, 0xA0, 0xFF}) {
    EXPECT_EQ(encoding::classify_euc(static_cast<unsigned char>(c)), encoding::NO_CHARACTER) << c;
  }
}

// Every pair in SJIS and EUC: valid exactly where the code makes a character of it.
TEST(Classifiers, PairValidOfEveryPair) {
  for (int first = 0x80; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      const auto lead = static_cast<unsigned char>(first);
      const auto trail = static_cast<unsigned char>(second);
      const ByteClass sjis = encoding::classify_sjis(lead);
      const ByteClass euc = encoding::classify_euc(lead);
      if (sjis == encoding::PAIR_WIDE) {
        ASSERT_EQ(encoding::pair_valid(KanjiCode::SJIS, sjis, trail),
                  in(second, 0x40, 0x7E) || in(second, 0x80, 0xFC))
            << first << " " << second;
      }
      if (euc == encoding::PAIR_WIDE || euc == encoding::PAIR_NARROW) {
        ASSERT_EQ(encoding::pair_valid(KanjiCode::EUC, euc, trail),
                  first == 0x8E ? in(second, 0xA1, 0xDF) : in(second, 0xA1, 0xFE))
            << first << " " << second;
      }
    }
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
    // Shift-JIS: a lead byte opens a kanji two columns wide, and a byte of no character prints
    // as a geta mark as wide; ASCII and half-width kana (0xA1 to 0xDF) are one column.
    const int sjis_width = c < 0x80 || in(c, 0xA1, 0xDF) ? 1 : 2;
    // EUC: SS2 (0x8E) opens a half-width kana, one column for two bytes; the other leads a kanji.
    const int euc_width = c < 0x80 || c == 0x8E ? 1 : 2;
    EXPECT_EQ(encoding::char_width(encoding::classify_sjis(b)), sjis_width) << c;
    EXPECT_EQ(encoding::char_width(encoding::classify_euc(b)), euc_width) << c;
  }
  // A JIS shift escape takes no column.
  EXPECT_EQ(encoding::char_width(encoding::KANJI_IN), 0);
  EXPECT_EQ(encoding::char_width(encoding::KANJI_OUT), 0);
}

}  // namespace
