// The byte writer and the command builders.
#include "lips/stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "lips/sink.h"
#include "support/bytes.h"

namespace {

using support::csi;
using support::from_hex;

TEST(PrinterStream, WorkedCommands) {
  support::MemoryPrinter m;
  // move_to writes its two arguments in the order given, as one CSI position command ending in f.
  m.out.move_to(900, 600);
  EXPECT_BYTES_EQ("\x1b[900;600f", m.output());
  m.clear();
  m.out.draw_segment(100, 200, 300, 400);
  EXPECT_BYTES_EQ(from_hex("1B 5B 32 30 30 3B 31 30 30 66 1B 5B 7B 1B 5B 34 30 30 3B 33 30 30 66"
                           "1B 5B 3B 31 3B 3B 3B 7D"),
                  m.output());
  m.clear();
  m.out.end_job();
  EXPECT_BYTES_EQ(from_hex("1B 50 30 4A 1B 5C"), m.output());
  m.clear();
  m.out.draw_box(450, 400, 14310, 18860);
  // draw_box writes each corner as a position command with its two numbers swapped: (450, 400)
  // becomes 400;450, and the box command closes after the far corner.
  EXPECT_BYTES_EQ(csi("400;450f") + csi("{") + csi("18860;14310f") + csi("}"), m.output());
  m.clear();
  m.out.move_to(19260, -35);
  // The extremes check that the sign is written and that INT32_MIN's full magnitude comes out, not
  // a wrapped value.
  m.out.move_to(INT32_MIN, INT32_MAX);
  EXPECT_BYTES_EQ(csi("19260;-35f") + csi("-2147483648;2147483647f"), m.output());
  m.clear();
  m.out.put_shift(lips::CharSet::G0);
  m.out.put_shift(lips::CharSet::G1);
  m.out.put_shift(lips::CharSet::G2);
  m.out.form_feed();
  m.out.put_dcs("21;240;1J");
  // The bytes of each call appear in call order, and put_dcs adds the closing ST itself.
  EXPECT_BYTES_EQ(from_hex("0F 0E 1B 6E 0C 1B 50") + "21;240;1J\x1b\\", m.output());
}

// The stream knows which set is invoked: invoke sends a shift code only to change it, while a
// shift asked for as such always goes out.
TEST(PrinterStream, InvokeWritesNothingForTheSetInForce) {
  support::MemoryPrinter m;
  // A fresh stream starts with G0 invoked, so the next line writes nothing.
  EXPECT_EQ(m.out.invoked(), lips::CharSet::G0);
  m.out.invoke(lips::CharSet::G0);
  m.out.invoke(lips::CharSet::G2);
  m.out.invoke(lips::CharSet::G2);
  EXPECT_EQ(m.out.invoked(), lips::CharSet::G2);
  m.out.invoke(lips::CharSet::G1);
  m.out.put_shift(lips::CharSet::G1);
  m.out.invoke(lips::CharSet::G0);
  // Five bytes in all: the G2 shift takes two, then G1 twice because put_shift repeats the set
  // already in force, then G0.
  EXPECT_BYTES_EQ(from_hex("1B 6E 0E 0E 0F"), m.output());
  EXPECT_EQ(m.out.invoked(), lips::CharSet::G0);
}

TEST(PrinterStream, NewlinesGoOutAsCrLfAndEveryOtherBytePasses) {
  support::MemoryPrinter m;
  m.out.put_byte(0x0A);
  m.out.put_byte(0x0D);
  m.out.put_byte(0xFF);
  m.out.put_byte(0x00);
  m.out.put_string("");
  // The length is given because the expected string holds a NUL. Only a line feed gains a CR: a
  // lone CR, 0xFF, NUL and 0x80 pass as they are, and an empty string writes nothing.
  m.out.put_string(std::string("a\nb\n\n\x80", 6));
  EXPECT_BYTES_EQ(std::string("\r\n\r\xff\0a\r\nb\r\n\r\n\x80", 14), m.output());
}

TEST(PrinterStream, LargeOutputCrossesTheBufferWhole) {
  std::string text;
  // Every seventh byte is a newline. Three calls write the text, so any flush can fall inside a
  // string, and a CR parted from its LF there would show.
  for (int i = 0; i < 50000; ++i) text += i % 7 == 0 ? '\n' : static_cast<char>('a' + i % 26);
  std::string expected;
  for (const char c : text) expected += c == '\n' ? std::string("\r\n") : std::string(1, c);
  support::MemoryPrinter m;
  for (int round = 0; round < 3; ++round) m.out.put_string(text);
  EXPECT_BYTES_EQ(expected + expected + expected, m.output());
}

// The block copy of put_bytes against one byte at a time: random runs, some with newlines at
// every place a 16-byte block can hold them, written from every fill of the buffer near its end.
TEST(PrinterStream, PutBytesAgreesWithPutByteOnRandomRuns) {
  // A fixed seed keeps the runs the same on each test run.
  std::mt19937 random(1996);
  // The fill takes each of the last 81 levels of the buffer, so the runs begin at every offset
  // where a block copy reaches the buffer's end.
  for (std::size_t fill = lips::PrinterStream::kBufferSize - 80;
       fill <= lips::PrinterStream::kBufferSize; ++fill) {
    support::MemoryPrinter fast;
    support::MemoryPrinter slow;
    const std::string lead(fill, 'x');
    fast.out.put_string(lead);
    for (const char c : lead) slow.out.put_byte(static_cast<unsigned char>(c));
    for (int run = 0; run < 12; ++run) {
      // Runs are 0 to 69 bytes long, and about one in three gets a newline at a random place.
      std::string bytes(random() % 70, '\0');
      for (char& c : bytes) c = static_cast<char>(random() % 256);
      if (!bytes.empty() && random() % 3 == 0) bytes[random() % bytes.size()] = '\n';
      fast.out.put_bytes(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
      for (const char c : bytes) slow.out.put_byte(static_cast<unsigned char>(c));
    }
    // ASSERT stops at the first fill level whose output differs.
    ASSERT_EQ(slow.output(), fast.output()) << "buffer filled with " << fill << " bytes";
  }
}

// Positions against printf's decimal numbers, at each count of digits and across the buffer's end.
TEST(PrinterStream, PositionsAgreeWithPrintf) {
  const int32_t values[] = {0,         1,      -1,        9,         10,         99,
                            100,       999,    1000,      9999,      10000,      19260,
                            99999,     100000, -100000,   999999999, 1000000000, INT32_MAX,
                            INT32_MIN, -35,    -999999999};
  support::MemoryPrinter m;
  // Starting 40 bytes short of the end makes the first position commands straddle the buffer's
  // end.
  m.out.put_string(std::string(lips::PrinterStream::kBufferSize - 40, 'x'));
  std::string expected(lips::PrinterStream::kBufferSize - 40, 'x');
  for (const int32_t y : values) {
    for (const int32_t x : values) {
      m.out.move_to(y, x);
      // The longest command has 25 bytes, for ESC, [, two 11-character numbers, ; and f, so 40
      // leaves room for printf's NUL.
      char text[40];
      std::snprintf(text, sizeof text, "\x1b[%d;%df", static_cast<int>(y), static_cast<int>(x));
      expected += text;
    }
  }
  EXPECT_BYTES_EQ(expected, m.output());
}

TEST(PrinterStream, WriteFailureIsRemembered) {
  // The descriptor -1 makes every write to the sink fail.
  lips::Sink sink = lips::Sink::to_fd(-1);
  lips::PrinterStream out(sink);
  out.put_string("x");
  // put_string only buffers, so the failure can show only once flush writes.
  EXPECT_FALSE(out.failed()) << "nothing written before the flush";
  out.flush();
  EXPECT_TRUE(out.failed());
}

}  // namespace
