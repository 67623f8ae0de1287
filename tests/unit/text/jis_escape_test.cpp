// Reading JIS text: a byte's class under the shift state, with the escapes read from the input
// and anything else left in it.
#include "text/jis_escape.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "input/stream.h"

namespace {

using encoding::ByteClass;
using input::InputStream;

// One table row: kanji_before is the shift state handed to classify_jis, kanji_after the state it
// must leave behind, and expected the class it returns for the first byte of input.
struct JisCase {
  const char* name;
  std::string input;  // the first byte is classified, the rest is the input after it
  bool kanji_before;
  ByteClass expected;
  bool kanji_after;
  std::string remaining;  // what the input delivers afterwards
};

// Only ESC $ @, ESC $ B, ESC ( B, ESC ( H and ESC ( J are consumed whole and set the state. Any
// other or cut escape leaves the bytes after ESC in the input, and the class follows the state
// alone: SINGLE outside a run, PAIR_WIDE inside. For example "unknown (" inside a run returns
// PAIR_WIDE and leaves "(I".
TEST(ClassifyJis, ShiftEscapesAreConsumedAndOthersLeftInTheInput) {
  const JisCase cases[] = {
      {"kanji in B", "\x1b$B\x30\x21", false, encoding::KANJI_IN, true, "\x30\x21"},
      {"kanji in @", "\x1b$@", false, encoding::KANJI_IN, true, ""},
      {"kanji out J", "\x1b(Jx", true, encoding::KANJI_OUT, false, "x"},
      {"kanji out H", "\x1b(H", true, encoding::KANJI_OUT, false, ""},
      {"kanji out B while out", "\x1b(B", false, encoding::KANJI_OUT, false, ""},
      {"kanji in while in", "\x1b$B", true, encoding::KANJI_IN, true, ""},
      {"unknown $", "\x1b$A", false, encoding::SINGLE, false, "$A"},
      {"unknown (", "\x1b(I", true, encoding::PAIR_WIDE, true, "(I"},
      {"four-byte escape", "\x1b$(D", false, encoding::SINGLE, false, "$(D"},
      {"other", "\x1bx", false, encoding::SINGLE, false, "x"},
      {"other in kanji", "\x1bx", true, encoding::PAIR_WIDE, true, "x"},
      {"ends after $", "\x1b$", false, encoding::SINGLE, false, "$"},
      {"ends after ESC", "\x1b", false, encoding::SINGLE, false, ""},
      {"space in kanji", " ", true, encoding::PAIR_WIDE, true, ""},
      {"letter outside", "a", false, encoding::SINGLE, false, ""},
      {"dollar outside reads nothing", "$B", false, encoding::SINGLE, false, "B"},
  };
  for (const JisCase& c : cases) {
    InputStream input;
    // The stream holds only the bytes after the first, so whatever classify_jis reads ahead comes
    // from here.
    input.attach_memory(std::string_view(c.input).substr(1), true, InputStream::Mode::TEXT);
    bool kanji_in = c.kanji_before;
    EXPECT_EQ(text::classify_jis(static_cast<unsigned char>(c.input[0]), kanji_in, input),
              c.expected)
        << c.name;
    EXPECT_EQ(kanji_in, c.kanji_after) << c.name;
    std::string rest;
    // Draining the stream to END shows exactly which bytes the classification consumed.
    for (int b = input.get(); b != InputStream::END; b = input.get()) rest += static_cast<char>(b);
    EXPECT_EQ(rest, c.remaining) << c.name;
  }
}

}  // namespace
