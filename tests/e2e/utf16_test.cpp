// UTF-16 files with a byte-order mark, as Windows tools write them, printed by the built
// programs: the same printer stream as their UTF-8 twins under -ku and -ka, files and pipes, the
// code found named in the progress line, and dumps that show the bytes as they are.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/iconv.h"
#include "support/process.h"

namespace {

using support::ProgramResult;
using support::ProgramRun;

const std::string kLittleMark = "\xff\xfe", kBigMark = "\xfe\xff";

// The UTF-8 text in UTF-16 of either byte order, its mark first.
std::string utf16(const std::string& utf8, bool big_endian) {
  return (big_endian ? kBigMark : kLittleMark) +
         support::convert(big_endian ? "UTF-16BE" : "UTF-16LE", utf8);
}

// `name` written in its own folder, so that twins print under the same title.
struct Twin {
  std::string folder;
  std::string name;
};

Twin write_twin(const support::TempDir& dir, const std::string& folder, const std::string& name,
                const std::string& bytes) {
  dir.write(folder + "/" + name, bytes);
  return {dir.path() + "/" + folder, name};
}

ProgramResult print(const Twin& twin, std::vector<std::string> options) {
  ProgramRun run;
  run.binary = FOLIOSET_BIN;
  run.args = std::move(options);
  run.args.push_back(twin.name);
  run.cwd = twin.folder;
  return support::run_program(run);
}

ProgramResult print_pipe(const std::string& bytes, std::vector<std::string> options) {
  ProgramRun run;
  run.binary = FOLIOSET_BIN;
  run.args = std::move(options);
  run.stdin_pipe = bytes;
  return support::run_program(run);
}

// A text of characters of every length, some with no form, CR LF line ends and a final Ctrl-Z.
const std::string kText =
    "\xef\xbb\xbf"
    "報告書 — 第3四半期：売上は€1,200（前年比＋５％）。\r\n"
    "ｶﾀｶﾅ, café, ①㈱㌖, 😀 and \U0001d400\U0001f100.\r\n"
    "\tタブ\x01〓 end\r\n\x1a";

TEST(Utf16Files, PrintAsTheirUtf8Twins) {
  support::TempDir dir;
  const Twin utf8 = write_twin(dir, "u8", "報告.txt", kText);
  // The UTF-8 mark becomes U+FEFF, the mark of the UTF-16 text.
  const std::string body = kText.substr(3);
  const Twin little = write_twin(dir, "le", "報告.txt", utf16(body, false));
  const Twin big = write_twin(dir, "be", "報告.txt", utf16(body, true));
  for (const char* option : {"-ku", "-ka"}) {
    SCOPED_TRACE(option);
    const ProgramResult expected = print(utf8, {option});
    ASSERT_EQ(expected.status, 0);
    ASSERT_NE(expected.err.find("geta marks (no printable form): 1\n"), std::string::npos);
    std::string err = expected.err;
    if (std::string(option) == "-ka") {
      const std::size_t at = err.find(".txt (UTF-8)");
      ASSERT_NE(at, std::string::npos);
      err.replace(at, 12, ".txt (UTF-16)");
    }
    for (const Twin& twin : {little, big}) {
      SCOPED_TRACE(twin.folder);
      const ProgramResult result = print(twin, {option});
      EXPECT_EQ(result.status, 0);
      EXPECT_BYTES_EQ(expected.out, result.out);
      EXPECT_EQ(result.err, err);
    }
  }
}

// On a pipe the first Ctrl-Z ends the text: the converted one, not a byte 1A inside another
// character (U+FF1A, the full-width colon, is 1A FF in little-endian).
// Text-mode translation works on the converted text: a pipe's Ctrl-Z in the middle is a byte
// like any other (^Z), as in the UTF-8 twin.
TEST(Utf16Files, PipesReadTheConvertedCtrlZAsTheirTwin) {
  const std::string text = "時刻：12：00\nafter\x1a printed too\n";
  for (const char* option : {"-ku", "-ka"}) {
    SCOPED_TRACE(option);
    const ProgramResult expected = print_pipe(text, {option, "-t", "T"});
    ASSERT_EQ(expected.status, 0);
    ASSERT_NE(expected.out.find("after"), std::string::npos);
    ASSERT_NE(expected.out.find("after^Z printed too"), std::string::npos);
    for (const bool big_endian : {false, true}) {
      const ProgramResult result = print_pipe(utf16(text, big_endian), {option, "-t", "T"});
      EXPECT_EQ(result.status, 0);
      EXPECT_BYTES_EQ(expected.out, result.out);
    }
  }
  const ProgramResult found = print_pipe(utf16(text, false), {"-ka"});
  EXPECT_NE(found.err.find("Printing...    stdin (UTF-16)\n"), std::string::npos) << found.err;
}

// A lone surrogate and an odd last byte are one geta mark each, printed as 〓 is and counted.
TEST(Utf16Files, BrokenUnitsAreCountedGetaMarks) {
  support::TempDir dir;
  const Twin utf8 = write_twin(dir, "u8", "t.txt", "A〓B\n〓");
  // A, a high surrogate, B, a line feed, and half a code unit.
  const std::string broken = kLittleMark + std::string("A\0\x00\xd8\x42\0\n\0\x0a", 9);
  const Twin little = write_twin(dir, "le", "t.txt", broken);
  const ProgramResult expected = print(utf8, {"-ku"});
  const ProgramResult result = print(little, {"-ku"});
  EXPECT_EQ(result.status, 0);
  EXPECT_BYTES_EQ(expected.out, result.out);
  EXPECT_NE(result.err.find("geta marks (no printable form): 2"), std::string::npos) << result.err;
}

// A dump shows the file's bytes, the mark among them, in the code it would show them in anyway.
TEST(Utf16Files, DumpsShowTheBytesAsTheyAre) {
  support::TempDir dir;
  const Twin little = write_twin(dir, "le", "d.txt", utf16("日本\n", false));
  const ProgramResult as_utf8 = print(little, {"-ku", "-d2"});
  EXPECT_EQ(as_utf8.status, 0);
  EXPECT_NE(as_utf8.out.find("FF FE E5 65 2C 67 0A 00"), std::string::npos);
  EXPECT_NE(as_utf8.out.find("[  Kanji(UTF-8) ]"), std::string::npos);
  const ProgramResult found = print(little, {"-ka", "-d2"});
  EXPECT_EQ(found.status, 0);
  EXPECT_NE(found.out.find("FF FE E5 65 2C 67 0A 00"), std::string::npos);
  EXPECT_EQ(found.err.find("UTF-16"), std::string::npos) << found.err;
}

}  // namespace
