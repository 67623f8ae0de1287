// The input stream: text-mode translation, Ctrl-Z rules, push-back, raw mode, and reads that
// straddle buffer boundaries.
#include "input/stream.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "support/bytes.h"
#include "support/process.h"

namespace {

using input::InputStream;

std::string drain(InputStream& in) {
  std::string bytes;
  for (int c = in.get(); c != InputStream::END; c = in.get()) bytes += static_cast<char>(c);
  return bytes;
}

struct Translation {
  const char* name;
  std::string input;
  bool regular;
  InputStream::Mode mode;
  std::string expected;
};

TEST(Input, Translation) {
  const auto TEXT = InputStream::Mode::TEXT;
  const auto RAW = InputStream::Mode::RAW;
  const std::string z = "\x1a";  // Ctrl-Z
  const Translation cases[] = {
      {"crlf", "a\r\nb\r\n", true, TEXT, "a\nb\n"},
      {"lone cr", "a\rb\r", true, TEXT, "a\rb\r"},
      {"cr cr lf", "\r\r\n", true, TEXT, "\r\n"},
      {"final ctrl-z of a file", "ab\x1a", true, TEXT, "ab"},
      {"inner ctrl-z of a file", "a" + z + "b" + z + z, true, TEXT, "a" + z + "b" + z},
      {"cr then final ctrl-z", "a\r\x1a", true, TEXT, "a\r"},
      {"ctrl-z ends a pipe", "ab" + z + "cd", false, TEXT, "ab"},
      {"raw keeps everything", "a\r\n" + z + "b" + z, false, RAW, "a\r\n" + z + "b" + z},
      {"empty", "", true, TEXT, ""},
      {"nul and high bytes", std::string("\0\xff\x80", 3), true, TEXT,
       std::string("\0\xff\x80", 3)},
  };
  for (const Translation& c : cases) {
    InputStream in;
    in.attach_memory(c.input, c.regular, c.mode);
    EXPECT_BYTES_EQ(c.expected, drain(in)) << c.name;
    EXPECT_EQ(in.get(), InputStream::END) << c.name << ": the end is met again";
  }
}

TEST(Input, PushBackIsLastInFirstOutAndIgnoresTheEnd) {
  InputStream in;
  in.attach_memory("xyz", true, InputStream::Mode::TEXT);
  EXPECT_EQ(in.get(), 'x');
  in.unget('c');
  in.unget('b');
  in.unget('a');
  EXPECT_EQ(in.get(), 'a');
  EXPECT_EQ(in.get(), 'b');
  EXPECT_EQ(in.get(), 'c');
  EXPECT_EQ(drain(in), "yz");
  in.unget(InputStream::END);
  in.unget('$');
  EXPECT_EQ(in.get(), '$');
  EXPECT_EQ(in.get(), InputStream::END);
}

// Reads through a real descriptor, so the 64 KiB buffer boundary falls inside CR LF pairs.
TEST(Input, CrLfAcrossBufferBoundaries) {
  support::TempDir dir;
  std::string text(InputStream::kBufferSize - 1, 'a');
  text += "\r\n";  // the CR ends the first read, the LF begins the second
  text += std::string(InputStream::kBufferSize - 2, 'b');
  text += "\r\n\x1a";
  const std::string path = dir.write("boundary.txt", text);

  std::string expected(InputStream::kBufferSize - 1, 'a');
  expected += "\n" + std::string(InputStream::kBufferSize - 2, 'b') + "\n";
  InputStream in;
  ASSERT_TRUE(in.open_file(path.c_str(), InputStream::Mode::TEXT));
  EXPECT_BYTES_EQ(expected, drain(in));

  ASSERT_TRUE(in.open_file(path.c_str(), InputStream::Mode::RAW));
  EXPECT_BYTES_EQ(text, drain(in));
}

TEST(Input, CtrlZAtTheEndOfABufferThatIsNotTheEndOfTheFile) {
  support::TempDir dir;
  std::string text(InputStream::kBufferSize - 1, 'a');
  text += "\x1a";  // Ctrl-Z
  text += 'b';
  const std::string path = dir.write("z.txt", text);
  InputStream in;
  ASSERT_TRUE(in.open_file(path.c_str(), InputStream::Mode::TEXT));
  EXPECT_BYTES_EQ(text, drain(in));
}

TEST(Input, OpeningRefusesMissingFilesAndDirectories) {
  support::TempDir dir;
  InputStream in;
  EXPECT_FALSE(in.open_file((dir.path() + "/missing").c_str(), InputStream::Mode::TEXT));
  EXPECT_FALSE(in.open_file(dir.path().c_str(), InputStream::Mode::TEXT));
  EXPECT_FALSE(in.open_file("", InputStream::Mode::TEXT));
  EXPECT_EQ(in.get(), InputStream::END);
}

TEST(Input, APipeDescriptorFollowsTheDeviceRule) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string piped = std::string("ab") + '\x1a' + "cd";  // Ctrl-Z in the middle
  ASSERT_EQ(write(fds[1], piped.data(), piped.size()), static_cast<ssize_t>(piped.size()));
  close(fds[1]);
  InputStream in;
  in.attach_fd(fds[0], InputStream::Mode::TEXT);
  EXPECT_EQ(drain(in), "ab");
  close(fds[0]);
}

}  // namespace
