// The stream parser: where each command begins and ends, which bytes 80-9F are C1 controls in
// each kanji code, and that any bytes at all are cut into commands that cover them without gap
// or overlap.
#include "model/parser.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using model::CommandKind;
using model::KanjiMode;

// One command the parser should return. The defaults (no params, no intermediates, final byte 0,
// not eight-bit) let TEXT, CONTROL and C1_CONTROL cases give only kind and bytes. No offset is
// stored: the test works it out from the sizes of the commands before.
struct Expected {
  CommandKind kind;
  std::string bytes;
  std::string params = "";
  std::string intermediates = "";
  char final_byte = 0;
  // Set in the cases where a C1 byte 9B, 90 or 9C opens or ends the command. That includes ESC P
  // ended by 9C, and malformed sequences opened by 9B or 90.
  bool eight_bit = false;
};

struct ParseCase {
  const char* name;
  std::string stream;
  std::vector<Expected> commands;
  std::optional<KanjiMode> code = std::nullopt;  // the kanji code the parser is told, if any
};
// Lets gtest print only the case name on failure, not the raw stream bytes.
void PrintTo(const ParseCase& c, std::ostream* out) {
  *out << c.name;
}

// ESC is kept in its own string and joined with +, because inside one literal a following hex
// digit such as f or 0 would be read as part of the \x escape.
const std::string esc = "\x1b";

// Each case lists its commands in stream order, and their bytes must cover the stream exactly. In
// overlong_sequence the parser stops after max_sequence_length digits. The remaining 300 -
// max_sequence_length digits and the f then come back as plain text.
const ParseCase parse_cases[] = {
    {"position", esc + "[900;600f", {{CommandKind::CSI, esc + "[900;600f", "900;600", "", 'f'}}},
    {"negative_position",
     esc + "[19260;-35f",
     {{CommandKind::CSI, esc + "[19260;-35f", "19260;-35", "", 'f'}}},
    {"minus_before_a_letter_is_an_intermediate",
     esc + "[1-x",
     {{CommandKind::CSI, esc + "[1-x", "1", "-", 'x'}}},
    {"private_with_intermediate",
     esc + "[?6 I",
     {{CommandKind::CSI, esc + "[?6 I", "?6", " ", 'I'}}},
    {"line", esc + "[;1;;;}", {{CommandKind::CSI, esc + "[;1;;;}", ";1;;;", "", '}'}}},
    {"no_parameters", esc + "[{", {{CommandKind::CSI, esc + "[{", "", "", '{'}}},
    {"device_control_string",
     esc + "P0J" + esc + "\\",
     {{CommandKind::DCS, esc + "P0J" + esc + "\\", "0J"}}},
    {"escape_with_intermediate", esc + "%@", {{CommandKind::ESCAPE, esc + "%@", "", "%", '@'}}},
    {"locking_shift",
     esc + "n" + "A",
     {{CommandKind::ESCAPE, esc + "n", "", "", 'n'}, {CommandKind::TEXT, "A"}}},
    {"string_terminator_alone", esc + "\\", {{CommandKind::ESCAPE, esc + "\\", "", "", '\\'}}},
    {"shift_jis_pair_with_backslash_stays_text",
     "A\x95\x5c\x82\xa0[B",
     {{CommandKind::TEXT, "A\x95\x5c\x82\xa0[B"}}},
    {"controls_split_text",
     "ab\r\ncd\x7f",
     {{CommandKind::TEXT, "ab"},
      {CommandKind::CONTROL, "\r"},
      {CommandKind::CONTROL, "\n"},
      {CommandKind::TEXT, "cd"},
      {CommandKind::CONTROL, "\x7f"}}},
    {"string_without_terminator", esc + "PzA12", {{CommandKind::MALFORMED, esc + "PzA12"}}},
    {"string_cut_by_a_control",
     esc + "Pab\x0f"
           "cd",
     {{CommandKind::MALFORMED, esc + "Pab"},
      {CommandKind::CONTROL, "\x0f"},
      {CommandKind::TEXT, "cd"}}},
    {"string_cut_by_a_sequence",
     esc + "Pab" + esc + "[1m",
     {{CommandKind::MALFORMED, esc + "Pab"}, {CommandKind::CSI, esc + "[1m", "1", "", 'm'}}},
    {"sequence_cut_by_a_control",
     esc + "[12\n",
     {{CommandKind::MALFORMED, esc + "[12"}, {CommandKind::CONTROL, "\n"}}},
    {"sequence_at_the_end", esc + "[", {{CommandKind::MALFORMED, esc + "["}}},
    {"escape_at_the_end", "x" + esc, {{CommandKind::TEXT, "x"}, {CommandKind::MALFORMED, esc}}},
    {"escape_before_escape",
     esc + esc + "[1m",
     {{CommandKind::MALFORMED, esc}, {CommandKind::CSI, esc + "[1m", "1", "", 'm'}}},
    {"overlong_sequence",
     esc + "[" + std::string(300, '1') + "f",
     {{CommandKind::MALFORMED, esc + "[" + std::string(model::max_sequence_length, '1')},
      {CommandKind::TEXT, std::string(300 - model::max_sequence_length, '1') + "f"}}},
    // Told the kanji code, the parser cuts C1 controls out of text: 9B begins a control
    // sequence, 90 a string that ST ends in either form, any other byte 80-9F is a command of
    // its own; a byte 80-9F that belongs to a character of the code stays text.
    {"c1_csi_in_sjis_text",
     "a\x9b"
     "1mb",
     {{CommandKind::TEXT, "a"},
      {CommandKind::CSI,
       "\x9b"
       "1m",
       "1", "", 'm', true},
      {CommandKind::TEXT, "b"}},
     KanjiMode::SJIS},
    {"c1_csi_in_euc_text",
     "\xc6\xfc\x9b"
     "900;600f",
     {{CommandKind::TEXT, "\xc6\xfc"},
      {CommandKind::CSI,
       "\x9b"
       "900;600f",
       "900;600", "", 'f', true}},
     KanjiMode::EUC},
    {"c1_csi_in_jis_text",
     "\xb1\x9b?25h",
     {{CommandKind::TEXT, "\xb1"}, {CommandKind::CSI, "\x9b?25h", "?25", "", 'h', true}},
     KanjiMode::JIS},
    {"sjis_pairs_with_c1_bytes_stay_text",
     "\x93\x9b\x81\x80\x9f\x9c\xe0\x90",
     {{CommandKind::TEXT, "\x93\x9b\x81\x80\x9f\x9c\xe0\x90"}},
     KanjiMode::SJIS},
    {"sjis_lead_without_trail",
     "\x95 \xe0\r\x81",
     {{CommandKind::C1_CONTROL, "\x95"},
      {CommandKind::TEXT, " \xe0"},
      {CommandKind::CONTROL, "\r"},
      {CommandKind::C1_CONTROL, "\x81"}},
     KanjiMode::SJIS},
    {"sjis_80",
     "\x80\xa0\xfd",
     {{CommandKind::C1_CONTROL, "\x80"}, {CommandKind::TEXT, "\xa0\xfd"}},
     KanjiMode::SJIS},
    {"euc_kana_by_single_shift_stays_text",
     "\x8e\xa1\xb0\xa1\x8e\xdf",
     {{CommandKind::TEXT, "\x8e\xa1\xb0\xa1\x8e\xdf"}},
     KanjiMode::EUC},
    {"euc_bare_single_shifts",
     "\x8e \x8f\xa1\xa1\x8e\xe0\x8e",
     {{CommandKind::C1_CONTROL, "\x8e"},
      {CommandKind::TEXT, " "},
      {CommandKind::C1_CONTROL, "\x8f"},
      {CommandKind::TEXT, "\xa1\xa1"},
      {CommandKind::C1_CONTROL, "\x8e"},
      {CommandKind::TEXT, "\xe0"},
      {CommandKind::C1_CONTROL, "\x8e"}},
     KanjiMode::EUC},
    {"euc_pair_cut_by_a_c1_control",
     "\xb0\x85\xa1",
     {{CommandKind::TEXT, "\xb0"}, {CommandKind::C1_CONTROL, "\x85"}, {CommandKind::TEXT, "\xa1"}},
     KanjiMode::EUC},
    {"jis_has_no_c1_in_text",
     "\xb1\x8e\xb1",
     {{CommandKind::TEXT, "\xb1"}, {CommandKind::C1_CONTROL, "\x8e"}, {CommandKind::TEXT, "\xb1"}},
     KanjiMode::JIS},
    {"c1_dcs_ended_by_c1_st",
     "\x90"
     "0J\x9c",
     {{CommandKind::DCS,
       "\x90"
       "0J\x9c",
       "0J", "", 0, true}},
     KanjiMode::SJIS},
    {"c1_dcs_ended_by_esc_st",
     "\x90zA1224M.N_USA" + esc + "\\",
     {{CommandKind::DCS, "\x90zA1224M.N_USA" + esc + "\\", "zA1224M.N_USA", "", 0, true}},
     KanjiMode::EUC},
    {"esc_p_ended_by_c1_st",
     esc + "P0J\x9c",
     {{CommandKind::DCS, esc + "P0J\x9c", "0J", "", 0, true}},
     KanjiMode::JIS},
    {"c1_st_alone", "\x9c", {{CommandKind::C1_CONTROL, "\x9c"}}, KanjiMode::SJIS},
    {"c1_dcs_cut_by_a_c1_control",
     "\x90"
     "ab\x85",
     {{CommandKind::MALFORMED,
       "\x90"
       "ab",
       "", "", 0, true},
      {CommandKind::C1_CONTROL, "\x85"}},
     KanjiMode::EUC},
    {"c1_csi_at_the_end",
     "\x9b"
     "12",
     {{CommandKind::MALFORMED,
       "\x9b"
       "12",
       "", "", 0, true}},
     KanjiMode::JIS},
    // Not told the code, the parser takes every byte 80-FF as text, and ST only as ESC \.
    {"untold_parser_takes_c1_bytes_as_text",
     "a\x9b"
     "1m\x90\x9c",
     {{CommandKind::TEXT,
       "a\x9b"
       "1m\x90\x9c"}}},
    {"untold_parser_ends_strings_with_esc_st_only",
     esc + "P0J\x9c",
     {{CommandKind::MALFORMED, esc + "P0J"}, {CommandKind::TEXT, "\x9c"}}},
};

// Fixture only binds the parameter type; each ParseCase runs once through
// CutsTheStreamIntoCommands.
class Parse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parse, CutsTheStreamIntoCommands) {
  const ParseCase& c = GetParam();
  model::Parser parser(c.stream);
  // The code must be set before the first next(). With no code given, set_kanji_mode is never
  // called, and the untold cases rely on that.
  if (c.code) parser.set_kanji_mode(*c.code);
  std::size_t offset = 0;
  for (const Expected& expected : c.commands) {
    const auto command = parser.next();
    ASSERT_TRUE(command) << "missing " << expected.bytes;
    EXPECT_EQ(command->kind, expected.kind);
    // The expected offset is the running sum of earlier commands' sizes. In locking_shift, ESC n
    // sits at 0 and A at 2.
    EXPECT_EQ(command->offset, offset);
    EXPECT_EQ(command->bytes, expected.bytes);
    EXPECT_EQ(command->params, expected.params);
    EXPECT_EQ(command->intermediates, expected.intermediates);
    // Expected holds the final byte as char, so it is converted to its unsigned byte value before
    // comparing. For bytes 80-FF a signed char would be negative.
    EXPECT_EQ(command->final_byte, static_cast<unsigned char>(expected.final_byte));
    EXPECT_EQ(command->eight_bit, expected.eight_bit);
    // Advance by the expected size, not the returned one, so one wrong command shows up as offset
    // failures in every later command too.
    offset += expected.bytes.size();
  }
  // After the listed commands the parser must report nothing more, so an extra command or leftover
  // bytes fail here.
  EXPECT_FALSE(parser.next());
}

// The lambda names each instance after its case, so failures read as Streams/Parse.name rather
// than an index.
INSTANTIATE_TEST_SUITE_P(Streams, Parse, ::testing::ValuesIn(parse_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Random streams rich in the bytes that open and close sequences, in either form, with the
// parser told each kanji code or none.
TEST(ParseAnyBytes, CoversTheStreamWithoutGapOrOverlap) {
  // A fixed seed gives the same 400 streams on every run, so a failure can be reproduced.
  std::mt19937 random(2024);
  // Weighted toward ESC (three copies) and the bytes that open, shape or end sequences in 7-bit
  // and C1 form, along with controls and kanji bytes.
  const std::string alphabet =
      "\x1b\x1b\x1b[P\\%@0123456789;?- {}fpJ\x0e\x0f\x0c\r\n\x82\xa0\x9b\x90\x9c\x8e";
  const std::optional<KanjiMode> codes[] = {std::nullopt, KanjiMode::SJIS, KanjiMode::EUC,
                                            KanjiMode::JIS};
  // round % 4 cycles through untold, SJIS, EUC and JIS, so each gets 100 streams.
  for (int round = 0; round < 400; ++round) {
    std::string stream;
    // The length ranges over 0-399. A zero-length stream must yield no command, and then offset 0
    // equals the size.
    const std::size_t length = random() % 400;
    for (std::size_t i = 0; i < length; ++i) {
      // One draw in three takes any byte 00-FF, so every byte value is reached, not just the
      // alphabet.
      stream += random() % 3 == 0 ? static_cast<char>(random() & 0xFF)
                                  : alphabet[random() % alphabet.size()];
    }
    model::Parser parser(stream);
    if (const auto code = codes[round % 4]) parser.set_kanji_mode(*code);
    std::size_t offset = 0;
    while (const auto command = parser.next()) {
      ASSERT_EQ(command->offset, offset);
      // A command with no bytes would leave offset unchanged and could repeat forever, so it is an
      // assertion that stops the round.
      ASSERT_FALSE(command->bytes.empty());
      // Checks that the command's bytes are the stream's own bytes at that offset, so nothing is
      // dropped, reordered or invented.
      ASSERT_EQ(command->bytes, std::string_view(stream).substr(offset, command->bytes.size()));
      offset += command->bytes.size();
    }
    // Once next() reports nothing, the commands must have reached the end of the stream, with no
    // tail left out.
    ASSERT_EQ(offset, stream.size());
  }
}

}  // namespace
