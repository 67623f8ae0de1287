// Well-formed UTF-8 sequences, and whether a text looks like UTF-8.
#include "encoding/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Each case gives utf8_sequence the bytes from a sequence's start; the expected value is 1 to 4
// for a well-formed character, 0 once a byte breaks the rules, and -1 when the bytes end first.
TEST(Utf8, SequenceLengths) {
  struct Case {
    const char* name;
    std::string bytes;
    int length;
  };
  // "cut but already wrong" expects 0, not -1: in E3 41 the second byte is already invalid, so
  // running out afterwards does not matter.
  const Case cases[] = {
      {"ascii", "A", 1},
      {"two bytes", "\xc3\xa9", 2},
      {"three bytes", "\xe3\x81\x82", 3},
      {"four bytes", "\xf0\x9f\x98\x80", 4},
      {"lowest two", "\xc2\x80", 2},
      {"overlong two", "\xc0\xaf", 0},
      {"overlong three", "\xe0\x9f\xbf", 0},
      {"overlong four", "\xf0\x8f\xbf\xbf", 0},
      {"surrogate", "\xed\xa0\x80", 0},
      {"last before surrogates", "\xed\x9f\xbf", 3},
      {"above U+10FFFF", "\xf4\x90\x80\x80", 0},
      {"U+10FFFF", "\xf4\x8f\xbf\xbf", 4},
      {"F5 never leads", "\xf5\x80\x80\x80", 0},
      {"lone continuation", "\x80", 0},
      {"bad second byte", "\xe3\x41\x82", 0},
      {"bad third byte", "\xe3\x81\x41", 0},
      {"cut after one", "\xe3", -1},
      {"cut after two", "\xe3\x81", -1},
      {"cut four", "\xf0\x9f\x98", -1},
      {"cut but already wrong", "\xe3\x41", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encoding::utf8_sequence(c.bytes), c.length) << c.name;
  }
}

// Per these cases, plain ASCII and empty text do not look like UTF-8, and one bad byte among good
// ones makes the answer false.
TEST(Utf8, LooksLikeUtf8) {
  struct Case {
    const char* name;
    std::string text;
    // Whether a sequence cut by the end of the text still passes; a cut followed by more bytes
    // fails even when set.
    bool cut_allowed;
    bool looks;
  };
  const Case cases[] = {
      {"plain ascii is not enough", "abc\n", false, false},
      {"empty", "", true, false},
      {"japanese", "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e\n", false, true},
      {"shift-jis", "\x93\xfa\x96\x7b\x8c\xea\n", false, false},
      {"euc", "\xc6\xfc\xcb\xdc\xb8\xec\n", false, false},
      {"one bad byte among good", "\xe6\x97\xa5\xff\n", false, false},
      {"cut at the end allowed", "a\xe6\x97", true, true},
      {"cut at the end not allowed", "a\xe6\x97", false, false},
      {"cut in the middle",
       "\xe6\x97"
       "a",
       true, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(encoding::looks_like_utf8(c.text, c.cut_allowed), c.looks) << c.name;
  }
}

}  // namespace
