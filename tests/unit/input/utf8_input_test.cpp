// A UTF-8 input read converted to Shift-JIS: characters cut by block edges, bytes looked ahead
// at before the conversion began, text-mode translation of the converted bytes, geta marks and
// read errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "encoding/utf8_sjis.h"
#include "input/converter.h"
#include "input/stream.h"
#include "support/bytes.h"
#include "support/input.h"
#include "support/process.h"

namespace {

using input::InputStream;

using support::drain;

// The whole input converted at once, as the reference.
std::string converted(std::string_view utf8) {
  return encoding::utf8_title_to_sjis(utf8);
}

std::unique_ptr<input::Converter> utf8_converter() {
  return input::make_converter(encoding::KanjiCode::UTF8);
}

// Characters of one to four bytes, a character with no form, an invalid subpart and a mark.
const std::vector<std::string> kUnits = {
    "\xc2\xa7",          // U+00A7, two bytes
    "\xe6\x97\xa5",      // U+65E5, three bytes
    "\xf0\x9f\x98\x80",  // U+1F600, four bytes, no form: a geta mark
    "\xe3\x81\x41",      // an invalid subpart, then A
    "\xef\xbb\xbf",      // a byte-order mark not at the start: a geta mark
    "\xc3\xa9",          // U+00E9, transliterated
};

// A character cut at every offset by the edge of a 64 KiB block converts as if whole: read
// from memory, from a file, and after the first 128 KiB were looked at before converting.
TEST(Utf8Input, CharactersCutByBlockEdgesConvertWhole) {
  const std::size_t block = InputStream::kBufferSize;
  support::TempDir dir;
  for (const std::string& unit : kUnits) {
    for (std::size_t before = 0; before <= 4; ++before) {
      // The unit straddles the first block edge and, after the look-ahead, the second.
      for (const std::size_t edge : {block, 2 * block}) {
        const std::string text =
            "\xef\xbb\xbf" + std::string(edge - 3 - before, 'a') + unit + unit + "z";
        const std::string expected = converted(text);
        ASSERT_EQ(expected.substr(0, 2), "aa") << "the leading mark is dropped";
        const std::string path = dir.write("cut.txt", text);
        for (const int way : {0, 1, 2}) {
          SCOPED_TRACE(std::to_string(before) + " bytes before the edge at " +
                       std::to_string(edge) + ", read " +
                       (way == 0   ? "from memory"
                        : way == 1 ? "from a file"
                                   : "after looking"));
          InputStream in;
          if (way == 1) {
            ASSERT_TRUE(in.open_file(path.c_str(), InputStream::Mode::RAW));
          } else {
            in.attach_memory(text, way == 0, InputStream::Mode::RAW);
          }
          if (way == 2) {
            ASSERT_EQ(in.look_ahead(2 * block).size(), std::min(text.size(), 2 * block + 1));
          }
          in.convert_with(utf8_converter());
          EXPECT_BYTES_EQ(expected, drain(in));
          EXPECT_FALSE(in.failed());
        }
      }
    }
  }
}

// Text mode reads the converted bytes: the converter keeps every ASCII byte, so CR LF and
// Ctrl-Z mean what they do in any text.
TEST(Utf8Input, TextModeOnTheConvertedBytes) {
  struct Case {
    const char* name;
    std::string input;
    bool regular;
    std::string expected;
  };
  const std::string nichi = "\x93\xfa", hon = "\x96\x7b";  // 日 and 本 in Shift-JIS
  const Case cases[] = {
      {"crlf", "\xe6\x97\xa5\r\n\xe6\x9c\xac\r\n", true, nichi + "\n" + hon + "\n"},
      {"a lead byte before CR LF", "\xe6\r\n", true, "\x81\xac\n"},
      {"final Ctrl-Z of a file", "\xe6\x97\xa5\x1a", true, nichi},
      {"a cut character before a final Ctrl-Z", "\xe6\x97\x1a", true, "\x81\xac"},
      {"Ctrl-Z ends a pipe", "\xe6\x97\xa5\x1a\xe6\x9c\xac", false, nichi},
      {"CR LF across a block edge",
       std::string(InputStream::kBufferSize - 1, 'a') + "\r\n\xe6\x9c\xac", true,
       std::string(InputStream::kBufferSize - 1, 'a') + "\n" + hon},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    InputStream in;
    in.attach_memory(c.input, c.regular, InputStream::Mode::TEXT);
    in.convert_with(utf8_converter());
    EXPECT_BYTES_EQ(c.expected, drain(in));
  }
}

// Every geta mark the conversion writes is counted, per input.
TEST(Utf8Input, GetaMarksAreCountedPerInput) {
  InputStream in;
  const std::string text = "\xff\xf0\x9f\x98\x80\xc3\xa9\xe6\x97\xa5\xe6\x97";  // 3 marks
  in.attach_memory(text, true, InputStream::Mode::TEXT);
  EXPECT_EQ(in.converted_geta_marks(), 0);
  in.convert_with(utf8_converter());
  EXPECT_EQ(drain(in),
            "\x81\xac\x81\xac"
            "e\x93\xfa\x81\xac");
  EXPECT_EQ(in.converted_geta_marks(), 3);
  in.attach_memory("\xff", true, InputStream::Mode::TEXT);
  EXPECT_EQ(in.converted_geta_marks(), 0) << "an input attached later is not converted";
  EXPECT_EQ(drain(in), "\xff");
  in.attach_memory("\xff", true, InputStream::Mode::TEXT);
  in.convert_with(utf8_converter());
  EXPECT_EQ(drain(in), "\x81\xac");
  EXPECT_EQ(in.converted_geta_marks(), 1) << "the count starts again";
}

// A read error ends the converted input as its end does: a character it cut is a geta mark.
TEST(Utf8Input, ReadErrorEndsTheConvertedInput) {
  const std::string text = "a\xe6\x97\xa5\xe6\x9c\xac";
  for (std::size_t fail_after = 0; fail_after <= text.size(); ++fail_after) {
    SCOPED_TRACE(fail_after);
    InputStream in;
    in.attach_memory(text, true, InputStream::Mode::TEXT);
    in.fail_memory_read_after(fail_after);
    in.convert_with(utf8_converter());
    EXPECT_BYTES_EQ(converted(text.substr(0, fail_after)), drain(in));
    EXPECT_EQ(in.failed(), fail_after < text.size());
  }
}

// Push-back and block readers work on the converted bytes.
TEST(Utf8Input, PushBackAndBlocksSeeConvertedBytes) {
  InputStream in;
  in.attach_memory("\xe6\x97\xa5x", true, InputStream::Mode::RAW);
  in.convert_with(utf8_converter());
  EXPECT_EQ(in.get(), 0x93);
  in.unget(0x93);
  const auto block = in.buffered();
  EXPECT_EQ(std::string(block.begin(), block.end()),
            "\x93\xfa"
            "x");
  in.consume(2);
  EXPECT_EQ(drain(in), "x");
}

}  // namespace
