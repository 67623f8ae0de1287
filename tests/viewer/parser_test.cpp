// The stream parser: where each command begins and ends, and that any bytes at all are cut into
// commands that cover them without gap or overlap.
#include "lips/parser.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

using lips::CommandKind;

struct Expected {
  CommandKind kind;
  std::string bytes;
  std::string params = "";
  std::string intermediates = "";
  char final_byte = 0;
};

struct ParseCase {
  const char* name;
  std::string stream;
  std::vector<Expected> commands;
};
void PrintTo(const ParseCase& c, std::ostream* out) {
  *out << c.name;
}

const std::string esc = "\x1b";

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
     {{CommandKind::MALFORMED, esc + "[" + std::string(lips::max_sequence_length, '1')},
      {CommandKind::TEXT, std::string(300 - lips::max_sequence_length, '1') + "f"}}},
};

class Parse : public ::testing::TestWithParam<ParseCase> {};

TEST_P(Parse, CutsTheStreamIntoCommands) {
  const ParseCase& c = GetParam();
  lips::Parser parser(c.stream);
  std::size_t offset = 0;
  for (const Expected& expected : c.commands) {
    const auto command = parser.next();
    ASSERT_TRUE(command) << "missing " << expected.bytes;
    EXPECT_EQ(command->kind, expected.kind);
    EXPECT_EQ(command->offset, offset);
    EXPECT_EQ(command->bytes, expected.bytes);
    EXPECT_EQ(command->params, expected.params);
    EXPECT_EQ(command->intermediates, expected.intermediates);
    EXPECT_EQ(command->final_byte, static_cast<unsigned char>(expected.final_byte));
    offset += expected.bytes.size();
  }
  EXPECT_FALSE(parser.next());
}

INSTANTIATE_TEST_SUITE_P(Streams, Parse, ::testing::ValuesIn(parse_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Random streams rich in the bytes that open and close sequences.
TEST(ParseAnyBytes, CoversTheStreamWithoutGapOrOverlap) {
  std::mt19937 random(2024);
  const std::string alphabet = "\x1b\x1b\x1b[P\\%@0123456789;?- {}fpJ\x0e\x0f\x0c\r\n\x82\xa0";
  for (int round = 0; round < 300; ++round) {
    std::string stream;
    const std::size_t length = random() % 400;
    for (std::size_t i = 0; i < length; ++i) {
      stream += random() % 3 == 0 ? static_cast<char>(random() & 0xFF)
                                  : alphabet[random() % alphabet.size()];
    }
    lips::Parser parser(stream);
    std::size_t offset = 0;
    while (const auto command = parser.next()) {
      ASSERT_EQ(command->offset, offset);
      ASSERT_FALSE(command->bytes.empty());
      ASSERT_EQ(command->bytes, std::string_view(stream).substr(offset, command->bytes.size()));
      offset += command->bytes.size();
    }
    ASSERT_EQ(offset, stream.size());
  }
}

}  // namespace
