// No job, in any code or layout, sends the printer a byte 0x80 to 0x9F outside a character of its
// printer code, where the printer would read it as an 8-bit control (0x9B CSI, 0x90 DCS, 0x9C
// ST). The built program runs on texts, titles and file names full of such bytes, and its
// standard output goes through the naive scanner of support/c1_controls.h, itself checked first
// on streams whose verdict is known.
#include "support/c1_controls.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/bytes.h"
#include "support/process.h"

namespace {

using support::StreamCode;

// A job's head up to its text, in each printer code, as the scanner must read it.
const std::string kJisHead = "\x1b%@\x1bP21;240;1J\x1b\\\x1b<";
const std::string kSjisHead = kJisHead + "\x1b%0";
const std::string kEucHead = "\x1b%@\x1bP21;240;2J\x1b\\\x1b<";
const std::string kJisHeadLips3 = "\x1b%@\x1bP31;300;1J\x1b\\\x1b<";
const std::string kSjisHeadLips3 = kJisHeadLips3 + "\x1b%0";
const std::string kEucHeadLips3 = "\x1b%@\x1bP31;300;2J\x1b\\\x1b<";

// The 8-bit CSI, DCS and ST, kept apart from the text: a hex digit after "\x9b" would join its
// escape.
const std::string kCsi8 = "\x9b";
const std::string kDcs8 = "\x90";
const std::string kSt8 = "\x9c";

TEST(C1Scanner, FindsTheFirstControlOutsideACharacterOfTheCodeInForce) {
  struct Case {
    const char* name;
    std::string head;
    std::string body;
    std::optional<std::size_t> stray;  // offset in the body of the byte reported, if any
    StreamCode code;                   // in force there
  };
  const Case cases[] = {
      {"7-bit commands and text", "", "ab\x1b[1;1fc\x0c", std::nullopt, StreamCode::NONE},
      {"Shift-JIS leads with 8-bit trails", kSjisHead, "\x81\x9b\x9f\x80\xe0\x9c\xfc\xfc",
       std::nullopt, StreamCode::NONE},
      {"Shift-JIS leads in C1 with 7-bit trails", kSjisHeadLips3, "\x9b\x40\x90\x7e\xa1\xdf",
       std::nullopt, StreamCode::NONE},
      {"EUC pairs and kana", kEucHead, "\xb0\xa1\x8e\xa1\x8e\xdf\xfe\xfe", std::nullopt,
       StreamCode::NONE},
      {"JIS kanji run and half-width kana", kJisHeadLips3, "\x1bn\x30\x21\x0f\xa1\xdf",
       std::nullopt, StreamCode::NONE},

      {"before any mode entry", "", "ab\x9b", 2, StreamCode::NONE},
      {"a job start drops the code", kSjisHead, "\x81\x40\x1b%@\x81\x40", 5, StreamCode::NONE},
      {"JIS: 8-bit CSI in text", kJisHead, "a" + kCsi8 + "2J", 1, StreamCode::JIS},
      {"JIS: in a kanji run", kJisHeadLips3, "\x1bn\x30\x21\x90", 4, StreamCode::JIS},
      {"JIS: after a Shift-JIS lead", kJisHead, "\xe0\x9c", 1, StreamCode::JIS},
      {"Shift-JIS: a lead without its trail", kSjisHead, "a" + kCsi8 + "2J", 1, StreamCode::SJIS},
      {"Shift-JIS: 0x80 leads nothing", kSjisHead, "\x80\x40", 0, StreamCode::SJIS},
      {"Shift-JIS: a lead at the end", kSjisHead, "\x81\x40\x9f", 2, StreamCode::SJIS},
      {"Shift-JIS: pairs read from their start", kSjisHead, "\x81\x81\x81 ", 2, StreamCode::SJIS},
      {"Shift-JIS: after a byte that leads nothing", kSjisHeadLips3, "\xa0\x9b ", 1,
       StreamCode::SJIS},
      {"EUC: C1 before a pair byte", kEucHead, "\x9b\xa1", 0, StreamCode::EUC},
      {"EUC: the three-byte form", kEucHeadLips3, "\x8f\xa1\xa1", 0, StreamCode::EUC},
      {"EUC: 0x8E without kana", kEucHead, "\x8e\x9b", 0, StreamCode::EUC},
      {"EUC: 0x8E before a kanji byte", kEucHead, "\x8e\xe0", 0, StreamCode::EUC},
      {"EUC: C1 as a second byte", kEucHead, "\xb0\xa1\xb0\x9c", 3, StreamCode::EUC},
      {"Shift-JIS, then a JIS job", kSjisHead, "\x81\x9b" + kJisHead + "\x81\x9b",
       2 + kJisHead.size(), StreamCode::JIS},
      {"EUC, then a Shift-JIS job", kEucHead, "\x8e\xa1" + kSjisHead + "\x9b\x40\x8e ",
       4 + kSjisHead.size(), StreamCode::SJIS},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<support::StrayC1> found = support::find_stray_c1(c.head + c.body);
    ASSERT_EQ(found.has_value(), c.stray.has_value());
    if (!found) continue;
    EXPECT_EQ(found->offset, c.head.size() + *c.stray);
    EXPECT_EQ(found->code, c.code);
  }
}

// Passes when the stream holds no stray control; otherwise names the byte, its offset and the
// code in force, with the stream around it.
::testing::AssertionResult no_stray_c1(std::string_view stream) {
  const std::optional<support::StrayC1> stray = support::find_stray_c1(stream);
  if (!stray) return ::testing::AssertionSuccess();
  char byte[8];
  std::snprintf(byte, sizeof byte, "0x%02X", static_cast<unsigned char>(stream[stray->offset]));
  const std::size_t from = stray->offset >= 48 ? (stray->offset - 48) / 16 * 16 : 0;
  return ::testing::AssertionFailure()
         << "byte " << byte << " at offset " << stray->offset << " of " << stream.size() << ", in "
         << support::code_name(stray->code) << ":\n"
         << support::hex_window(stream, from, 112);
}

std::string byte_range(int first, int last) {
  std::string bytes;
  for (int c = first; c <= last; ++c) bytes += static_cast<char>(c);
  return bytes;
}

// Every pair of bytes, each pair on a line of its own.
std::string every_pair() {
  std::string bytes;
  for (int a = 0; a < 256; ++a) {
    for (int b = 0; b < 256; ++b) {
      bytes += static_cast<char>(a);
      bytes += static_cast<char>(b);
      bytes += '\n';
    }
  }
  return bytes;
}

// The codes and layouts of a job: every input code as text, LIPS III, and both dump layouts.
const std::vector<std::vector<std::string>> kLayouts = {
    {"-ks"},        {"-ke"},        {"-kj"},        {"-ku"},        {"-ka"},        {"-3", "-ks"},
    {"-3", "-ke"},  {"-3", "-kj"},  {"-d2", "-ks"}, {"-d2", "-ke"}, {"-d2", "-kj"}, {"-d2", "-ku"},
    {"-d3", "-ks"}, {"-d3", "-ke"}, {"-d3", "-kj"}, {"-d3", "-ku"},
};

class C1Controls : public ::testing::Test {
 protected:
  support::ProgramResult run(std::vector<std::string> args,
                             std::optional<std::string> stdin_pipe = std::nullopt) {
    support::ProgramRun program;
    program.binary = FOLIOSET_BIN;
    program.args = std::move(args);
    program.cwd = dir_.path();
    program.stdin_pipe = std::move(stdin_pipe);
    return support::run_program(program);
  }

  support::TempDir dir_;
};

TEST_F(C1Controls, NoTextInAnyCodeOrLayoutSendsOne) {
  struct Input {
    const char* name;
    std::string bytes;
  };
  const Input inputs[] = {
      {"every byte", byte_range(0, 255) + "\n"},
      {"every pair", every_pair()},
      {"8-bit CSI, DCS and ST",
       "a" + kCsi8 + "2J" + kCsi8 + "5;5fZ\n" + kDcs8 + "0J" + kSt8 + "\n" + kCsi8},
      {"EUC forms", "\x9b\xa1 \x8f\xa1\xa1 \x8e\x9b \x8e\xe0 \xa1\x9b \xb0\xa1\x8e\xb1\n\x8e"},
      {"Shift-JIS forms", "\x80 \xa0 \xfd \xfe \xff \x81\x9b \x9b\x40 \x9b\x7f \x9b\n\x81"},
      {"JIS runs with 8-bit bytes inside and outside",
       "\x1b$B\x30\x21\x9b\x30\x21\xb0\xa1\x8e\xa1\x90\x1b(B" + kCsi8 + "2J\xa1\x9c\n\x1b$@" +
           byte_range(0x80, 0xff) + "\x1b(J" + byte_range(0x80, 0xff) + "\n\x1b$B\x9b"},
      {"UTF-8 controls and malformed UTF-8", "\xc2" + kCsi8 +
                                                 "2J \xc2\x80\xc2\x9f \xe3\x81\x82 \xef\xbd\xb1 "
                                                 "\xed\xa0\x80 \xf4\x90\x80\x80 \xc2\n\xe3\x81"},
  };
  for (const Input& input : inputs) {
    dir_.write("in.txt", input.bytes);
    for (std::vector<std::string> args : kLayouts) {
      SCOPED_TRACE(std::string(input.name) + " " + ::testing::PrintToString(args));
      args.push_back("in.txt");
      const support::ProgramResult result = run(args);
      EXPECT_EQ(result.status, 0);
      EXPECT_TRUE(no_stray_c1(result.out));
    }
  }
}

TEST_F(C1Controls, NoTitleOrFileNameSendsOne) {
  const std::string mixed = "\x81\x9b\x9b\x40\x8e\x9b\x8f\xa1\xa1\x9b";
  const std::string jis = "\x1b$B\x30\x21\x9b\x1b(B\x9b";
  // -t titles, on a job read through a pipe.
  const std::string titles[] = {kCsi8 + "2J", byte_range(0x80, 0xff), mixed, jis,
                                "\xc2\x9b\xe3\x81\x82"};
  for (const std::string& title : titles) {
    for (std::vector<std::string> args : kLayouts) {
      SCOPED_TRACE(::testing::PrintToString(title) + " " + ::testing::PrintToString(args));
      args.insert(args.end(), {"-t", title});
      const support::ProgramResult result = run(args, "x\n");
      EXPECT_EQ(result.status, 0);
      EXPECT_TRUE(no_stray_c1(result.out));
    }
  }
  // File names, whose last part is the title.
  const std::string names[] = {kCsi8 + "2J.txt", "dir\x9b/\x90x\x9c.txt", byte_range(0x80, 0xff),
                               mixed, jis};
  for (const std::string& name : names) {
    dir_.write(name, "x\n");
    for (std::vector<std::string> args : kLayouts) {
      SCOPED_TRACE(::testing::PrintToString(name) + " " + ::testing::PrintToString(args));
      args.push_back(name);
      const support::ProgramResult result = run(args);
      EXPECT_EQ(result.status, 0);
      EXPECT_TRUE(no_stray_c1(result.out));
    }
  }
}

// Each job of a run selects its own printer code, and each is held to it.
TEST_F(C1Controls, NoJobOfARunInSeveralCodesSendsOne) {
  dir_.write("in.txt", "a" + kCsi8 + "2J \x81\x9b \x8e\xa1 \x1b$B\x30\x21\x9b\x1b(B\n");
  const support::ProgramResult result =
      run({"-ks", "in.txt", "-kj", "in.txt", "-ke", "in.txt", "-3", "-ks", "in.txt", "-kj",
           "in.txt", "-d2", "-ks", "in.txt", "-kj", "in.txt"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(support::occurrences(result.out, support::kJobStart), 7u);
  EXPECT_TRUE(no_stray_c1(result.out));
}

}  // namespace
