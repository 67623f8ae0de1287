// A UTF-16 input read converted to Shift-JIS: code units and surrogate pairs cut by block edges at
// every offset, text-mode translation of the converted bytes, and the geta marks counted.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "encoding/utf16_sjis.h"
#include "input/converter.h"
#include "input/stream.h"
#include "support/bytes.h"
#include "support/input.h"

namespace {

using input::InputStream;

using support::drain;

std::unique_ptr<input::Converter> utf16_converter() {
  return input::make_converter(encoding::KanjiCode::UTF16);
}

// The whole input converted at once, as the reference.
std::string converted(std::string_view utf16) {
  encoding::Utf16ToSjis converter;
  std::string out(encoding::Utf16ToSjis::output_bound(utf16.size()), '\0');
  out.resize(converter.convert(utf16, true, out));
  return out;
}

// Little-endian units of one to four bytes: a character, a pair, a pair with no form, and
// surrogates alone.
const std::vector<std::string> kUnits = {
    std::string("A\0", 2),
    "\xe5\x65",                          // U+65E5
    std::string("\x35\xd8\x00\xdc", 4),  // U+1D400, printed as A
    std::string("\x3d\xd8\x00\xde", 4),  // U+1F600, no form: a geta mark
    std::string("\x00\xd8\x41\0", 4),    // a high surrogate, then A
    std::string("\x00\xdc", 2),          // a low surrogate alone
};

// Each unit cut at every offset by a block edge, twice: the first block is made to end k bytes
// into the unit by reading that much ahead, and the next edge, a block later, cuts its second
// copy there too.
TEST(Utf16Input, UnitsCutByBlockEdgesAtEveryOffsetConvertWhole) {
  const std::size_t block = InputStream::kBufferSize;
  const std::string mark = "\xff\xfe";
  const std::string ab = std::string("a\0b\0", 4);
  for (const std::string& unit : kUnits) {
    for (std::size_t k = 0; k <= unit.size(); ++k) {
      const std::size_t at = mark.size() + ab.size();  // where the first copy starts
      std::string text = mark + ab + unit;
      while (text.size() < at + block) text += std::string("a\0", 2);
      text += unit + std::string("z\0", 2) + std::string(1, 'z');  // an odd byte at the end
      const std::string expected = converted(text);
      ASSERT_EQ(expected.substr(0, 2), "ab") << "the mark is dropped";
      SCOPED_TRACE("unit of " + std::to_string(unit.size()) + " bytes cut after " +
                   std::to_string(k));
      InputStream in;
      in.attach_memory(text, true, InputStream::Mode::RAW);
      ASSERT_EQ(in.look_ahead(at + k - 1).size(), at + k);
      in.convert_with(utf16_converter());
      EXPECT_BYTES_EQ(expected, drain(in));
      EXPECT_FALSE(in.failed());
    }
  }
}

// Text mode reads the converted bytes: CR LF and Ctrl-Z mean what they do in any text, and the
// raw bytes 0D and 1A inside other characters mean nothing.
TEST(Utf16Input, TextModeOnTheConvertedBytes) {
  struct Case {
    const char* name;
    std::string input;  // little-endian, after the mark
    bool regular;
    std::string expected;
  };
  const std::string nichi = "\x93\xfa", hon = "\x96\x7b";  // 日 and 本 in Shift-JIS
  const std::string cr(std::string("\r\0", 2)), lf(std::string("\n\0", 2));
  const std::string ctrl_z(std::string("\x1a\0", 2));
  const std::string colon = "\x1a\xff";    // U+FF1A, full-width colon
  const std::string bracket = "\x0d\x30";  // U+300D, closing corner bracket
  const std::string minus = "\x0d\xff";    // U+FF0D, full-width hyphen-minus
  const Case cases[] = {
      {"crlf", "\xe5\x65" + cr + lf + "\x2c\x67" + cr + lf, true, nichi + "\n" + hon + "\n"},
      {"final Ctrl-Z of a file", "\xe5\x65" + ctrl_z, true, nichi},
      {"Ctrl-Z ends a pipe", "\xe5\x65" + ctrl_z + "\x2c\x67", false, nichi},
      {"a 1A byte in a character on a pipe", colon + "\x2c\x67", false, "\x81\x46" + hon},
      {"0D bytes in characters before LF", bracket + minus + lf, true, "\x81\x76\x81\x7c\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputStream in;
    const std::string text = "\xff\xfe" + c.input;
    in.attach_memory(text, c.regular, InputStream::Mode::TEXT);
    in.convert_with(utf16_converter());
    EXPECT_BYTES_EQ(c.expected, drain(in));
  }
}

// Every geta mark the conversion writes is counted.
TEST(Utf16Input, GetaMarksAreCounted) {
  InputStream in;
  // A pair with no form, a low surrogate alone, a character, and an odd byte.
  const std::string text("\xfe\xff\xd8\x3d\xde\x00\xdc\x00\x65\xe5\x30", 11);
  in.attach_memory(text, true, InputStream::Mode::TEXT);
  in.convert_with(utf16_converter());
  EXPECT_EQ(drain(in), "\x81\xac\x81\xac\x93\xfa\x81\xac");
  EXPECT_EQ(in.converted_geta_marks(), 3);
}

}  // namespace
