// Dump rows byte for byte: the hex field, the ASCII column and the kanji column, with pairs
// carried from one row into the next.
#include "dump/dump_line.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "input/stream.h"
#include "page/line_buffer.h"
#include "reference/utf8_kanji_column_reference.h"
#include "support/bytes.h"

namespace {

using encoding::KanjiCode;

std::string pad(std::string text, std::size_t width) {
  text.resize(width, ' ');
  return text;
}

// Layout 2 is the two-page dump with a kanji column, layout 3 the three-page dump without one.
std::string address_field(int pages_per_sheet, unsigned address) {
  char text[16];
  std::snprintf(text, sizeof text, pages_per_sheet == 3 ? "%04X  " : " %06X  ", address);
  return text;
}

std::string row3(unsigned address, const std::string& hex, const std::string& ascii) {
  return address_field(3, address) + pad(hex, 48) + " " + pad(ascii, 16);
}

std::string row2(unsigned address, const std::string& hex, const std::string& ascii,
                 const std::string& kanji) {
  return address_field(2, address) + pad(hex, 48) + " " + pad(ascii, 16) + "  " + kanji;
}

// One formatter reading `data` from memory, as a disk file or as a pipe.
struct RowReader {
  RowReader(int layout, KanjiCode code, std::string data, bool regular = true)
      : pages_per_sheet(layout), formatter(layout == 2, code), input(std::move(data)) {
    stream.attach_memory(input, regular, input::InputStream::Mode::RAW);
  }

  // Formats the row at `address`; `more` receives the formatter's result.
  std::string next(unsigned address, bool& more) {
    line.assign(address_field(pages_per_sheet, address));
    more = formatter.format_dump_line(stream, line);
    return std::string(line.view());
  }

  // The same formatter goes on with `data` after its input ended.
  void then_read(std::string data) {
    input = std::move(data);
    stream.attach_memory(input, true, input::InputStream::Mode::RAW);
  }

  int pages_per_sheet;
  dump::RowFormatter formatter;
  std::string input;
  input::InputStream stream;
  page::LineBuffer line;
};

struct Case {
  const char* name;
  int pages_per_sheet;
  KanjiCode code;
  std::string input;
  std::vector<std::string> rows;  // every row of the input, address field included
};

const std::string kDigitsAtoE = "0123456789ABCDE";
const std::string kDigitsAtoEHex = "30 31 32 33 34 35 36 37 38 39 41 42 43 44 45 ";

// clang-format off
const Case kCases[] = {
    {"SjisPairLayout2", 2, KanjiCode::SJIS, "AB\x82\xA0",
     {row2(0, "41 42 82 A0 ", "AB", "AB\x82\xA0")}},
    {"SjisPairLayout3", 3, KanjiCode::SJIS, "AB\x82\xA0",
     {row3(0, "41 42 82 A0 ", "AB")}},
    {"EmptyInputLayout2", 2, KanjiCode::SJIS, "",
     {row2(0, "", "", "")}},
    {"EmptyInputLayout3", 3, KanjiCode::SJIS, "",
     {row3(0, "", "")}},
    {"ExactlySixteenBytesMakeOneRow", 3, KanjiCode::SJIS, "0123456789abcdef",
     {row3(0, "30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66 ", "0123456789abcdef")}},
    {"SeventeenthByteStartsASecondRow", 2, KanjiCode::EUC, "0123456789abcdefg",
     {row2(0, "30 31 32 33 34 35 36 37 38 39 61 62 63 64 65 66 ", "0123456789abcdef",
           "0123456789abcdef"),
      row2(0x10, "67 ", "g", "g")}},
    // Controls, DEL and high bytes that open no pair show as spaces in both columns.
    {"NonPrintablesAreSpaces", 2, KanjiCode::SJIS,
     std::string("\x00\x1F\x20\x7E\x7F\x80\xFF\x0D\x0A\x1A\x09\x1B", 12),
     {row2(0, "00 1F 20 7E 7F 80 FF 0D 0A 1A 09 1B ", "   ~", "   ~        ")}},
    {"NonPrintablesLayout3", 3, KanjiCode::SJIS, std::string("\x00\x1F\x20\x7E\x7F\x80\xFF", 7),
     {row3(0, "00 1F 20 7E 7F 80 FF ", "   ~")}},
    {"SjisHalfWidthKanaShowInKanjiColumn", 2, KanjiCode::SJIS, "\xA0\xA1\xAF\xDF" "A\x82",
     {row2(0, "A0 A1 AF DF 41 82 ", "    A", " \xA1\xAF\xDF" "A ")}},
    // No byte of 80-9F reaches the printer outside a valid character (a printer obeys them as
    // controls): 80, A0 and FD-FF open nothing in Shift-JIS, a lead takes only a valid trail.
    {"SjisBytesOfNoCharacterAreSpaces", 2, KanjiCode::SJIS, "\x80\xA0\xFD\x9B\x41\x9B\x0A\x81\x9B",
     {row2(0, "80 A0 FD 9B 41 9B 0A 81 9B ", "    A    ", "   \x9B\x41  \x81\x9B")}},
    // EUC: 80-9F other than SS2 before a kana open nothing, nor does A0 or FF; 9B is no trail.
    {"EucC1BytesAreSpaces", 2, KanjiCode::EUC, "\x9B\xA1\xA1\x8E\x9B\x8E\xB1\xB0\x9B\xA0\xFF",
     {row2(0, "9B A1 A1 8E 9B 8E B1 B0 9B A0 FF ", "           ",
           " \xA1\xA1  \x8E\xB1     ")}},
    // With EUC: A0 is no kana, A1 A2 is a pair, DF before A is rejected, a final lead is alone.
    {"EucPairsAndLoneLeads", 2, KanjiCode::EUC, "\xA0\xA1\xA2\xDF" "A\xA1",
     {row2(0, "A0 A1 A2 DF 41 A1 ", "    A", " \xA1\xA2 A ")}},
    // SS3 opens no character the printer has: a space, and the two bytes after it show as the
    // pair they make.
    {"EucSingleShiftThreeStandsAlone", 2, KanjiCode::EUC, "\x8F\xA1\xA2",
     {row2(0, "8F A1 A2 ", "", " \xA1\xA2")}},
    // The trail byte is the look-ahead: the pair ends row 1, and row 2 shows a space for it.
    {"SjisPairAcrossRows", 2, KanjiCode::SJIS, kDigitsAtoE + "\x82\xA0XYZ",
     {row2(0, kDigitsAtoEHex + "82 ", kDigitsAtoE, kDigitsAtoE + "\x82\xA0"),
      row2(0x10, "A0 58 59 5A ", " XYZ", " XYZ")}},
    {"EucNarrowPairAcrossRows", 2, KanjiCode::EUC, kDigitsAtoE + "\x8E\xB1XYZ",
     {row2(0, kDigitsAtoEHex + "8E ", kDigitsAtoE, kDigitsAtoE + "\x8E\xB1 "),
      row2(0x10, "B1 58 59 5A ", " XYZ", " XYZ")}},
    // The carry reaches the next row only: the row after it shows its first byte again.
    {"CarryReachesTheNextRowOnly", 2, KanjiCode::SJIS,
     kDigitsAtoE + "\x82\xA0" "0123456789ABCDE" "F",
     {row2(0, kDigitsAtoEHex + "82 ", kDigitsAtoE, kDigitsAtoE + "\x82\xA0"),
      row2(0x10, "A0 " + kDigitsAtoEHex, " " + kDigitsAtoE, " " + kDigitsAtoE),
      row2(0x20, "46 ", "F", "F")}},
    // A carried trail byte that could itself open a pair is not read again.
    {"CarriedTrailIsNotALead", 2, KanjiCode::SJIS, kDigitsAtoE + "\x88\x88" "A",
     {row2(0, kDigitsAtoEHex + "88 ", kDigitsAtoE, kDigitsAtoE + "\x88\x88"),
      row2(0x10, "88 41 ", " A", " A")}},
    // A carried trail and eight narrow pairs: the longest kanji column, 25 bytes.
    {"LongestKanjiColumn", 2, KanjiCode::EUC,
     kDigitsAtoE + "\x8E" "\xB1\x8E\xB1\x8E\xB1\x8E\xB1\x8E\xB1\x8E\xB1\x8E\xB1\x8E\xB1\x8E" "\xB1",
     {row2(0, kDigitsAtoEHex + "8E ", kDigitsAtoE, kDigitsAtoE + "\x8E\xB1 "),
      row2(0x10, "B1 8E B1 8E B1 8E B1 8E B1 8E B1 8E B1 8E B1 8E ", "",
           " \x8E\xB1 \x8E\xB1 \x8E\xB1 \x8E\xB1 \x8E\xB1 \x8E\xB1 \x8E\xB1 \x8E\xB1 "),
      row2(0x20, "B1 ", "", " ")}},
    {"LeadAtRowEndThenEndOfInput", 2, KanjiCode::SJIS, kDigitsAtoE + "\x82",
     {row2(0, kDigitsAtoEHex + "82 ", kDigitsAtoE, kDigitsAtoE + " ")}},
    // The look-ahead is no trail byte: it starts row 2 as an ordinary byte.
    {"LeadAtRowEndWithRejectedTrail", 2, KanjiCode::SJIS, kDigitsAtoE + "\x82?XY",
     {row2(0, kDigitsAtoEHex + "82 ", kDigitsAtoE, kDigitsAtoE + " "),
      row2(0x10, "3F 58 59 ", "?XY", "?XY")}},
    {"SjisTrailMayNotBeDel", 2, KanjiCode::SJIS, "\x82\x7F\x82\x40",
     {row2(0, "82 7F 82 40 ", "   @", "  \x82\x40")}},
    // UTF-8: a character with a Shift-JIS form shows it at its first byte's column, padded to
    // the columns its bytes cover; U+00E9 only transliterates and U+1F600 has no form, so
    // their bytes show as the ASCII column shows them. A, U+3042, U+00A7, U+FF71, U+00E9, U+1F600:
    {"Utf8FormsAtTheirFirstByte", 2, KanjiCode::UTF8,
     "A\xE3\x81\x82\xC2\xA7\xEF\xBD\xB1\xC3\xA9\xF0\x9F\x98\x80",
     {row2(0, "41 E3 81 82 C2 A7 EF BD B1 C3 A9 F0 9F 98 80 ", "A",
           "A\x82\xA0 \x81\x98\xB1        ")}},
    // The bytes a character carries into the next row are spaces there: 1, 2 and 3 of them.
    {"Utf8CarryOfOneByte", 2, KanjiCode::UTF8, "0123456789ABCD\xE3\x81\x82XY",
     {row2(0, "30 31 32 33 34 35 36 37 38 39 41 42 43 44 E3 81 ", "0123456789ABCD",
           "0123456789ABCD\x82\xA0"),
      row2(0x10, "82 58 59 ", " XY", " XY")}},
    // A wide form on the last byte makes the longest row: 17 columns.
    {"Utf8CarryOfTwoBytes", 2, KanjiCode::UTF8, kDigitsAtoE + "\xE3\x81\x82XY",
     {row2(0, kDigitsAtoEHex + "E3 ", kDigitsAtoE, kDigitsAtoE + "\x82\xA0"),
      row2(0x10, "81 82 58 59 ", "  XY", "  XY")}},
    {"Utf8NarrowFormCarriesTwoBytes", 2, KanjiCode::UTF8, kDigitsAtoE + "\xEF\xBD\xB1XY",
     {row2(0, kDigitsAtoEHex + "EF ", kDigitsAtoE, kDigitsAtoE + "\xB1"),
      row2(0x10, "BD B1 58 59 ", "  XY", "  XY")}},
    {"Utf8CarryOfThreeBytes", 2, KanjiCode::UTF8, kDigitsAtoE + "\xF0\x9F\x98\x80XY",
     {row2(0, kDigitsAtoEHex + "F0 ", kDigitsAtoE, kDigitsAtoE + " "),
      row2(0x10, "9F 98 80 58 59 ", "   XY", "   XY")}},
    // Invalid and cut sequences show byte by byte: E3 81 is one invalid subpart before A.
    {"Utf8InvalidAndCutSequences", 2, KanjiCode::UTF8, "\xE3\x81" "A\xFF" "0123456789A\xE3\x81",
     {row2(0, "E3 81 41 FF 30 31 32 33 34 35 36 37 38 39 41 E3 ", "  A 0123456789A",
           "  A 0123456789A "),
      row2(0x10, "81 ", "", " ")}},
    // A character shows in the row of its first byte only: the next row's carry is spaces,
    // even where those bytes could start characters of their own.
    {"Utf8CarryReachesTheNextRowOnly", 2, KanjiCode::UTF8,
     kDigitsAtoE + "\xE3\x81\x82" "0123456789ABC" "\xE3\x81\x82",
     {row2(0, kDigitsAtoEHex + "E3 ", kDigitsAtoE, kDigitsAtoE + "\x82\xA0"),
      row2(0x10, "81 82 30 31 32 33 34 35 36 37 38 39 41 42 43 E3 ",
           "  0123456789ABC", "  0123456789ABC\x82\xA0"),
      row2(0x20, "81 82 ", "", "  ")}},
    {"Utf8Layout3HasNoKanjiColumn", 3, KanjiCode::UTF8, "A\xE3\x81\x82",
     {row3(0, "41 E3 81 82 ", "A")}},
    // Without a kanji column nothing classifies bytes, so JIS escapes are plain bytes.
    {"JisEscapesInLayout3", 3, KanjiCode::JIS, "\x1B$B0!\x1B(B",
     {row3(0, "1B 24 42 30 21 1B 28 42 ", " $B0! (B")}},
};
// clang-format on

class FormatDumpLine : public ::testing::TestWithParam<Case> {};

TEST_P(FormatDumpLine, RowsOfTheWholeInput) {
  const Case& c = GetParam();
  RowReader reader(c.pages_per_sheet, c.code, c.input);
  for (std::size_t r = 0; r < c.rows.size(); ++r) {
    SCOPED_TRACE("row " + std::to_string(r + 1));
    bool more = false;
    EXPECT_BYTES_EQ(c.rows[r], reader.next(static_cast<unsigned>(16 * r), more));
    ASSERT_EQ(more, r + 1 < c.rows.size());
  }
  // Nothing is carried past the end of the input: a further input's first byte shows.
  if (c.pages_per_sheet == 2) {
    reader.then_read("AB");
    bool more = true;
    EXPECT_BYTES_EQ(row2(0, "41 42 ", "AB", "AB"), reader.next(0, more));
    EXPECT_FALSE(more);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, FormatDumpLine, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return info.param.name;
                         });

const Case& case_named(std::string_view name) {
  for (const Case& c : kCases) {
    if (c.name == name) return c;
  }
  throw std::invalid_argument(std::string(name));
}

// The rows above are built from their fields; these are the lengths that the fields add up to.
TEST(FormatDumpLineLengths, WorkedRowsAndTheLongestRow) {
  EXPECT_EQ(case_named("SjisPairLayout2").rows[0].size(), 80u);
  EXPECT_EQ(case_named("SjisPairLayout3").rows[0].size(), 71u);
  EXPECT_EQ(case_named("EmptyInputLayout2").rows[0].size(), 76u);
  EXPECT_EQ(case_named("EucNarrowPairAcrossRows").rows[0].size(), 76u + 18u);
  EXPECT_EQ(case_named("LongestKanjiColumn").rows[1].size(), 76u + 25u);
  EXPECT_EQ(case_named("Utf8CarryOfTwoBytes").rows[0].size(), 76u + 17u);
}

// Random UTF-8 with invalid bytes mixed in, read across block edges at every offset: the rows'
// kanji columns match the naive reading of the whole input.
TEST(FormatDumpLineUtf8, MatchesTheWholeInputCutIntoCharacters) {
  const char* const pieces[] = {"\xE3\x81\x82", "\xE6\x97\xA5", "\xC2\xA7",
                                "\xEF\xBD\xB1", "\xC3\xA9",     "\xF0\x9F\x98\x80",
                                "\xE3\x81",     "\xFF",         "A",
                                "\n",           "\xE2\x80\x94", "\x80"};
  std::uint32_t seed = 12345;
  auto next = [&seed] { return (seed = seed * 1103515245u + 12345u) >> 16; };
  for (std::size_t shift = 0; shift < 20; ++shift) {
    std::string input(input::InputStream::kBufferSize - 64 + shift, 'a');
    while (input.size() < input::InputStream::kBufferSize + 256) {
      input += pieces[next() % std::size(pieces)];
    }
    SCOPED_TRACE("shift " + std::to_string(shift));
    const std::vector<std::string> expected = reference::utf8_kanji_columns(input);
    RowReader reader(2, KanjiCode::UTF8, input);
    for (std::size_t r = 0; r < expected.size(); ++r) {
      bool more = false;
      const std::string row = reader.next(static_cast<unsigned>(16 * r), more);
      ASSERT_BYTES_EQ(expected[r], row.substr(76)) << "row " << r;
      ASSERT_EQ(more, r + 1 < expected.size());
    }
  }
}

// A dump shows the true bytes: CR LF stays two bytes and Ctrl-Z is ordinary, on files and pipes.
TEST(FormatDumpLineRawInput, LineEndsAndCtrlZAreOrdinaryBytes) {
  struct RawCase {
    std::string input;
    std::string hex;
  };
  const RawCase cases[] = {
      {"A\r\nB", "41 0D 0A 42 "},
      {"\x1A", "1A "},
      {"AB\x1A", "41 42 1A "},
      {"\x1AZ\r", "1A 5A 0D "},
  };
  for (const bool regular : {true, false}) {
    for (const RawCase& c : cases) {
      SCOPED_TRACE((regular ? "file " : "pipe ") + c.hex);
      RowReader reader(3, KanjiCode::SJIS, c.input, regular);
      bool more = true;
      const std::string row = reader.next(0, more);
      EXPECT_FALSE(more);
      EXPECT_BYTES_EQ(address_field(3, 0) + pad(c.hex, 48), row.substr(0, 54));
    }
  }
}

}  // namespace
