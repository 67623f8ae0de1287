// The input stream: text-mode translation, Ctrl-Z rules, push-back, raw mode, reads that
// straddle buffer boundaries, read errors and the stop check.
#include "input/stream.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pthread.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <thread>

#include "support/bytes.h"
#include "support/input.h"
#include "support/process.h"

namespace {

using input::InputStream;

using support::drain;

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

// A pipe loses nothing: only a terminal ends its input at the first Ctrl-Z, and a final Ctrl-Z
// is dropped as a disk file's is.
TEST(Input, APipeDescriptorReadsAsAFile) {
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const std::string piped = std::string("ab") + '\x1a' + "cd\x1a";  // Ctrl-Z in the middle, last
  ASSERT_EQ(write(fds[1], piped.data(), piped.size()), static_cast<ssize_t>(piped.size()));
  close(fds[1]);
  InputStream in;
  in.attach_fd(fds[0], InputStream::Mode::TEXT);
  EXPECT_EQ(drain(in),
            "ab\x1a"
            "cd");
  close(fds[0]);
}

// Memory input is handed out in blocks as a file is, so both read the same bytes, also where
// CR LF and push-back meet a block's edge.
TEST(Input, MemoryReadsLikeAFileAcrossBlocks) {
  const std::size_t block = InputStream::kBufferSize;
  const std::string texts[] = {
      std::string(block - 1, 'a') + "\r\n" + std::string(block, 'b') + "\r\n\x1a",
      std::string(block, 'a') + "\x1a" + "b" + std::string(2 * block, 'c') + "\x1a",
      std::string(3 * block, '\r'),
  };
  support::TempDir dir;
  for (const std::string& text : texts) {
    const std::string path = dir.write("blocks.txt", text);
    for (const auto mode : {InputStream::Mode::TEXT, InputStream::Mode::RAW}) {
      InputStream file;
      ASSERT_TRUE(file.open_file(path.c_str(), mode));
      InputStream memory;
      memory.attach_memory(text, true, mode);
      EXPECT_BYTES_EQ(drain(file), drain(memory));
    }
  }

  // A byte read at the very start of the second block goes back and comes again.
  const std::string text = std::string(block, 'a') + "xy";
  InputStream in;
  in.attach_memory(text, true, InputStream::Mode::TEXT);
  for (std::size_t i = 0; i < block; ++i) ASSERT_EQ(in.get(), 'a');
  EXPECT_EQ(in.buffered().size(), 0u);
  EXPECT_EQ(in.get(), 'x');
  in.unget('x');
  EXPECT_EQ(drain(in), "xy");
}

struct ReadFailure {
  const char* name;
  std::string input;
  std::size_t fail_after;  // bytes read before the error
  InputStream::Mode mode;
  std::string expected;
  bool failed;
};

// A read error ends the input where it happens, as its end would, and is remembered until the
// next input; no error comes where the data ends first.
TEST(Input, ReadErrorEndsTheInputAndIsRemembered) {
  const auto TEXT = InputStream::Mode::TEXT;
  const auto RAW = InputStream::Mode::RAW;
  const std::size_t block = InputStream::kBufferSize;
  const std::string long_text = std::string(block, 'a') + std::string(block, 'b');
  const ReadFailure cases[] = {
      {"at the start", "abc", 0, TEXT, "", true},
      {"in the first block", "abcdef", 4, TEXT, "abcd", true},
      {"at a block's edge", long_text, block, TEXT, long_text.substr(0, block), true},
      {"in a later block", long_text, block + 3, RAW, long_text.substr(0, block + 3), true},
      {"between CR and LF", "a\r\nb", 2, TEXT, "a\r", true},
      {"before a final Ctrl-Z", "ab\x1a", 2, TEXT, "ab", true},
      {"after a final Ctrl-Z", "ab\x1a", 3, TEXT, "ab", false},
      {"at the end", "abc", 3, TEXT, "abc", false},
      {"past the end", "abc", 10, RAW, "abc", false},
  };
  for (const ReadFailure& c : cases) {
    SCOPED_TRACE(c.name);
    InputStream in;
    in.attach_memory(c.input, true, c.mode);
    in.fail_memory_read_after(c.fail_after);
    EXPECT_FALSE(in.failed());
    EXPECT_BYTES_EQ(c.expected, drain(in));
    EXPECT_EQ(in.failed(), c.failed);
    EXPECT_EQ(in.get(), InputStream::END);
    EXPECT_EQ(in.failed(), c.failed) << "met again";
    in.close();
    EXPECT_EQ(in.failed(), c.failed) << "kept after closing";
    in.attach_memory("next", false, c.mode);
    EXPECT_FALSE(in.failed()) << "the next input starts clean";
    EXPECT_EQ(drain(in), "next");
  }
}

// /proc/self/mem opens, and its first read fails with EIO.
TEST(Input, ReadErrorOfADescriptor) {
  InputStream in;
  ASSERT_TRUE(in.open_file("/proc/self/mem", InputStream::Mode::TEXT));
  EXPECT_EQ(in.get(), InputStream::END);
  EXPECT_TRUE(in.failed());

  const int fd = open("/proc/self/mem", O_RDONLY);
  ASSERT_GE(fd, 0);
  in.attach_fd(fd, InputStream::Mode::RAW);
  EXPECT_FALSE(in.failed());
  EXPECT_EQ(in.get(), InputStream::END);
  EXPECT_TRUE(in.failed());
  close(fd);

  // A directory as standard input reads as an empty input, not as a failed one.
  support::TempDir dir;
  const int dir_fd = open(dir.path().c_str(), O_RDONLY | O_DIRECTORY);
  ASSERT_GE(dir_fd, 0);
  in.attach_fd(dir_fd, InputStream::Mode::TEXT);
  EXPECT_EQ(in.get(), InputStream::END);
  EXPECT_FALSE(in.failed());
  close(dir_fd);
}

void ignore_signal(int) {}

// A read interrupted by a signal is read again: the input neither ends nor fails there.
TEST(Input, InterruptedReadIsRetried) {
  struct sigaction action {};
  struct sigaction previous {};
  action.sa_handler = ignore_signal;  // no SA_RESTART: the blocked read returns EINTR
  ASSERT_EQ(sigaction(SIGUSR1, &action, &previous), 0);
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pthread_t reader = pthread_self();
  std::thread writer([&] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    pthread_kill(reader, SIGUSR1);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(write(fds[1], "ok", 2), 2);
    close(fds[1]);
  });
  InputStream in;
  in.attach_fd(fds[0], InputStream::Mode::TEXT);
  EXPECT_EQ(drain(in), "ok");
  EXPECT_FALSE(in.failed());
  writer.join();
  close(fds[0]);
  sigaction(SIGUSR1, &previous, nullptr);
}

// Once the stop check says so, no further block is read and the input ends without failing.
TEST(Input, StopCheckEndsTheInputAtTheNextBlock) {
  const std::size_t block = InputStream::kBufferSize;
  const std::string text(3 * block, 'x');
  support::TempDir dir;
  const std::string path = dir.write("three-blocks.txt", text);
  for (const bool from_file : {false, true}) {
    SCOPED_TRACE(from_file ? "file" : "memory");
    InputStream in;
    if (from_file) {
      ASSERT_TRUE(in.open_file(path.c_str(), InputStream::Mode::TEXT));
    } else {
      in.attach_memory(text, true, InputStream::Mode::TEXT);
    }
    bool stop = false;
    in.stop_reading_when([&stop] { return stop; });
    EXPECT_EQ(in.get(), 'x');
    stop = true;  // the rest of the block already read is still handed out
    EXPECT_EQ(drain(in).size(), block - 1);
    EXPECT_FALSE(in.failed());
    stop = false;
    EXPECT_EQ(in.get(), InputStream::END) << "the end, once met, stays";
  }
}

}  // namespace
