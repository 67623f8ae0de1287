// What the start of an input says about its code: whether a text looks like UTF-8, the code
// found, the window after text-mode translation (raw for a dump), its edge, and that reading
// ahead loses nothing.
#include "input/code_sniff.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <thread>

#include "support/input.h"

namespace {

using input::InputStream;
using input::kSniffWindow;

const std::string kJapanese = "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e";  // three characters

using support::drain;

struct Case {
  const char* name;
  std::string input;
  bool regular;  // a disk file; false: a pipe
  bool looks;
};

std::vector<Case> cases() {
  const std::string filler(kSniffWindow, 'a');
  // `pairs` CR LF line ends, then ASCII up to `position` translated bytes, then `tail`.
  auto with_crlf = [](std::size_t pairs, std::size_t position, const std::string& tail) {
    std::string text = kJapanese;
    for (std::size_t k = 0; k < pairs; ++k) text += "\r\n";
    text += std::string(position - kJapanese.size() - pairs, 'a');
    return text + tail;
  };
  return {
      {"ascii only", "plain text\n", true, false},
      {"empty", "", true, false},
      {"japanese", kJapanese + "\n", true, true},
      {"shift-jis", "\x93\xfa\x96\x7b\n", true, false},
      {"an invalid byte after good ones", kJapanese + "\xff", true, false},
      {"an invalid byte past the window", kJapanese + filler + "\xff", true, true},
      {"cut at the window's edge, input goes on",
       kJapanese + std::string(kSniffWindow - kJapanese.size() - 1, 'a') + "\xe6\x97\xa5 more",
       true, true},
      {"cut at the end of the input", kJapanese + "a\xe6\x97", true, false},
      // The window counts translated bytes: CR LF is one byte.
      {"invalid byte inside the translated window", with_crlf(1000, kSniffWindow - 1, "\xff"), true,
       false},
      {"invalid byte just past the translated window", with_crlf(1000, kSniffWindow, "\xff"), true,
       true},
      {"a keyboard ends at Ctrl-Z", kJapanese + "\x1a\xff", false, true},
      {"a keyboard's Ctrl-Z right after a window that ends in a cut character",
       std::string(kSniffWindow - 1, 'a') + "\xe6\x1a more", false, false},
      {"a disk file goes on after a Ctrl-Z", kJapanese + "\x1a\xff", true, false},
      {"a disk file's final Ctrl-Z", kJapanese + "a\xe6\x97\x1a", true, false},
  };
}

TEST(Utf8Sniff, WindowAfterTranslation) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    InputStream memory;
    memory.attach_memory(c.input, c.regular, InputStream::Mode::TEXT);
    EXPECT_EQ(input::starts_like_utf8(memory), c.looks);

    // The same bytes through a real pipe, read in whatever pieces the pipe gives, as a file.
    if (!c.regular) continue;
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::thread writer([&] {
      const char* p = c.input.data();
      std::size_t left = c.input.size();
      while (left > 0) {
        const ssize_t n = write(fds[1], p, left);
        if (n <= 0) break;
        p += n;
        left -= static_cast<std::size_t>(n);
      }
      close(fds[1]);
    });
    InputStream piped;
    piped.attach_fd(fds[0], InputStream::Mode::TEXT);
    EXPECT_EQ(input::starts_like_utf8(piped), c.looks);
    drain(piped);
    writer.join();
    close(fds[0]);
  }
}

TEST(Utf8Sniff, ReadingAheadLosesNothing) {
  for (const Case& c : cases()) {
    SCOPED_TRACE(c.name);
    InputStream plain;
    plain.attach_memory(c.input, c.regular, InputStream::Mode::TEXT);
    const std::string expected = drain(plain);
    InputStream sniffed;
    sniffed.attach_memory(c.input, c.regular, InputStream::Mode::TEXT);
    input::starts_like_utf8(sniffed);
    EXPECT_EQ(drain(sniffed), expected);
  }
  // A file on disk, read ahead through its descriptor.
  char path[] = "/tmp/folioset-sniff-XXXXXX";
  const int fd = mkstemp(path);
  ASSERT_GE(fd, 0);
  std::string big = kJapanese;
  while (big.size() < 3 * InputStream::kLookAheadSize) big += "line\r\n" + kJapanese;
  ASSERT_EQ(write(fd, big.data(), big.size()), static_cast<ssize_t>(big.size()));
  InputStream file;
  ASSERT_TRUE(file.open_file(path, InputStream::Mode::TEXT));
  EXPECT_TRUE(input::starts_like_utf8(file));
  InputStream again;
  again.attach_memory(big, true, InputStream::Mode::TEXT);
  EXPECT_EQ(drain(file), drain(again));
  close(fd);
  unlink(path);
}

// The code found reads the same window: after translation for text, raw for a dump. Ctrl-Z
// and CR LF are ordinary bytes in a dump's window.
TEST(DetectInputCode, TextAndDumpWindows) {
  using encoding::KanjiCode;
  const auto TEXT = InputStream::Mode::TEXT;
  const auto RAW = InputStream::Mode::RAW;
  struct DetectCase {
    const char* name;
    std::string input;
    bool regular;
    InputStream::Mode mode;
    KanjiCode found;
  };
  // An EUC pair after 64 KiB of translated ASCII bytes that CR LF pairs spread over more raw
  // bytes: inside a text's window, past a dump's.
  std::string spread;
  for (int k = 0; k < 1000; ++k) spread += "\r\n";
  spread += std::string(kSniffWindow - spread.size(), 'a') + "\xb0\xa1";
  const DetectCase cases[] = {
      {"utf-8 text", kJapanese + "\n", true, TEXT, KanjiCode::UTF8},
      {"ascii", "plain\r\n", true, TEXT, KanjiCode::SJIS},
      {"jis escape", "a\x1b$B0!\x1b(B\n", true, TEXT, KanjiCode::JIS},
      {"euc pair within a text's window", spread, true, TEXT, KanjiCode::EUC},
      {"euc pair past a dump's window", spread, true, RAW, KanjiCode::SJIS},
      // A lone CR is a translated byte of its own: the kanji-in escape lies just past the window.
      {"a lone CR counts in a text's window",
       std::string(10, '\r') + std::string(kSniffWindow - 10, 'a') + "\x1b$B0!", true, TEXT,
       KanjiCode::SJIS},
      {"a pipe's Ctrl-Z ends a text's window", "a\x1a\xb0\xa1", false, TEXT, KanjiCode::SJIS},
      {"Ctrl-Z is a byte in a dump", "a\x1a\xb0\xa1", false, RAW, KanjiCode::EUC},
      {"a dump's window cut in a character, input goes on",
       std::string(kSniffWindow - 1, 'a') + "\xe6\x97\xa5", true, RAW, KanjiCode::UTF8},
      {"a dump cut in a character at its end", std::string(100, 'a') + "\xe6\x97", true, RAW,
       KanjiCode::SJIS},
      // A UTF-16 mark names a text's code, whatever follows; a dump reads it as bytes.
      {"utf-16 little-endian text", std::string("\xff\xfe\x61\0\r\0\n\0", 8), true, TEXT,
       KanjiCode::UTF16},
      {"utf-16 big-endian text on a pipe", std::string("\xfe\xff\0a\0\x1a", 6), false, TEXT,
       KanjiCode::UTF16},
      {"a utf-16 mark in a dump", std::string("\xff\xfe\x61\0", 4), true, RAW, KanjiCode::EUC},
  };
  for (const DetectCase& c : cases) {
    SCOPED_TRACE(c.name);
    InputStream plain;
    plain.attach_memory(c.input, c.regular, c.mode);
    const std::string expected = drain(plain);
    InputStream in;
    in.attach_memory(c.input, c.regular, c.mode);
    EXPECT_EQ(input::detect_input_code(in), c.found);
    EXPECT_EQ(drain(in), expected) << "nothing is lost";
  }
}

// Asked for UTF-8 (-ku), a text that begins with a UTF-16 mark is UTF-16; any other code, and a
// dump, stays as asked.
TEST(CodeAsMarked, OnlyAUtf8TextTurnsToUtf16) {
  using encoding::KanjiCode;
  const auto TEXT = InputStream::Mode::TEXT;
  const auto RAW = InputStream::Mode::RAW;
  struct MarkedCase {
    const char* name;
    KanjiCode asked;
    std::string input;
    InputStream::Mode mode;
    KanjiCode code;
  };
  const std::string little = std::string("\xff\xfe\x61\0", 4);
  const std::string big = std::string("\xfe\xff\0a", 4);
  const MarkedCase cases[] = {
      {"little-endian", KanjiCode::UTF8, little, TEXT, KanjiCode::UTF16},
      {"big-endian", KanjiCode::UTF8, big, TEXT, KanjiCode::UTF16},
      {"a mark alone", KanjiCode::UTF8, "\xff\xfe", TEXT, KanjiCode::UTF16},
      {"utf-8", KanjiCode::UTF8, "\xef\xbb\xbf" + kJapanese, TEXT, KanjiCode::UTF8},
      {"half a mark", KanjiCode::UTF8, "\xff", TEXT, KanjiCode::UTF8},
      {"empty", KanjiCode::UTF8, "", TEXT, KanjiCode::UTF8},
      {"a dump", KanjiCode::UTF8, little, RAW, KanjiCode::UTF8},
      {"shift-jis", KanjiCode::SJIS, little, TEXT, KanjiCode::SJIS},
      {"euc", KanjiCode::EUC, big, TEXT, KanjiCode::EUC},
      {"jis", KanjiCode::JIS, big, TEXT, KanjiCode::JIS},
  };
  for (const MarkedCase& c : cases) {
    SCOPED_TRACE(c.name);
    InputStream in;
    in.attach_memory(c.input, false, c.mode);
    EXPECT_EQ(input::code_as_marked(in, c.asked), c.code);
    EXPECT_EQ(drain(in), c.input) << "nothing is lost";
  }
}

}  // namespace
