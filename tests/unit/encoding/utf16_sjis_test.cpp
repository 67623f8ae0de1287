// UTF-16 to Shift-JIS: the byte order a mark gives, surrogate pairs, surrogates alone and an odd
// byte as geta marks, code units and pairs cut at block boundaries, and every character against
// its UTF-8 twin.
#include "encoding/utf16_sjis.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/utf8.h"
#include "encoding/utf8_sjis.h"
#include "support/bytes.h"
#include "support/iconv.h"

namespace {

using encoding::Utf16ToSjis;

struct Converted {
  std::string bytes;
  std::int64_t marks = 0;
};

// One call with `in` whole, into a buffer of exactly the size the converter asks for (so that
// the sanitizers catch a write past it).
std::size_t convert_block(Utf16ToSjis& converter, std::string_view in, bool last,
                          std::string& out) {
  std::vector<char> buffer(Utf16ToSjis::output_bound(in.size()));
  const std::size_t written = converter.convert(in, last, buffer);
  EXPECT_LE(written, buffer.size());
  out.append(buffer.data(), written);
  return written;
}

Converted convert_whole(std::string_view in) {
  Utf16ToSjis converter;
  Converted result;
  convert_block(converter, in, true, result.bytes);
  result.marks = converter.geta_marks();
  return result;
}

// The UTF-8 converter's output for the same text: what UTF-16 must print.
Converted utf8_twin(std::string_view utf8) {
  encoding::Utf8ToSjis converter;
  std::string buffer(encoding::Utf8ToSjis::output_bound(utf8.size()), '\0');
  buffer.resize(converter.convert(utf8, true, buffer));
  return {buffer, converter.geta_marks()};
}

// Big-endian UTF-16 in the byte order asked for; an odd byte at the end stays where it is.
std::string in_order(std::string big, bool big_endian) {
  if (!big_endian) {
    for (std::size_t i = 0; i + 1 < big.size(); i += 2) std::swap(big[i], big[i + 1]);
  }
  return big;
}

// Every character in both byte orders, with and without a mark, converts as its UTF-8 twin: the
// same bytes and the same geta marks. A block of 256 code points at a time.
TEST(Utf16ToSjis, EveryCharacterAsItsUtf8Twin) {
  int mismatches = 0;
  for (char32_t first = 0; first < 0x110000 && mismatches < 10; first += 0x100) {
    if (first >= 0xD800 && first <= 0xDFFF) continue;
    std::string utf8;
    std::string big, little;
    for (char32_t cp = first; cp < first + 0x100; ++cp) {
      utf8 += encoding::utf8_of(cp);
      const auto put = [&](char16_t unit) {
        big += static_cast<char>(unit >> 8);
        big += static_cast<char>(unit & 0xFF);
        little += static_cast<char>(unit & 0xFF);
        little += static_cast<char>(unit >> 8);
      };
      if (cp < 0x10000) {
        put(static_cast<char16_t>(cp));
      } else {
        put(static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)));
        put(static_cast<char16_t>(0xDC00 + ((cp - 0x10000) & 0x3FF)));
      }
    }
    // A leading U+FEFF is a mark in either code; here the first character never is one.
    const Converted expected = utf8_twin(utf8);
    const Converted inputs[] = {convert_whole(big), convert_whole("\xfe\xff" + big),
                                convert_whole("\xff\xfe" + little)};
    for (const Converted& converted : inputs) {
      if (converted.bytes != expected.bytes || converted.marks != expected.marks) {
        ADD_FAILURE() << "the block from U+" << std::hex << static_cast<std::uint32_t>(first);
        ++mismatches;
      }
    }
  }
}

// Each case in both byte orders, the mark (if any) written in that order.
TEST(Utf16ToSjis, MarksSurrogatesAndOddBytes) {
  struct Case {
    const char* name;
    std::string units_hex;  // big-endian code units
    std::string sjis_hex;   // what it prints, in hex
    std::int64_t marks;
  };
  const Case cases[] = {
      {"mark dropped", "FEFF 0041 3042", "41 82 A0", 0},
      {"mark alone", "FEFF", "", 0},
      {"a second mark is U+FEFF, which prints nothing", "FEFF FEFF 0041", "41", 0},
      {"nul and control units as bytes", "0000 0009 000D 000A 001A 007F", "00 09 0D 0A 1A 7F", 0},
      {"backslash and tilde as they are", "005C 007E", "5C 7E", 0},
      {"kanji, half-width kana, a CP932 form", "6F22 FF71 2014", "8A BF B1 81 5C", 0},
      {"transliterated", "00E9 20AC", "65 45 55 52", 0},
      {"the longest transliteration", "3316", "83 4C 83 8D 83 81 81 5B 83 67 83 8B", 0},
      {"a pair joined", "D835 DC00", "41", 0},
      {"a pair without a form", "D83D DE00", "81 AC", 1},
      {"high surrogate then a character", "D800 0041", "81 AC 41", 1},
      {"high surrogate then a high one and its low one", "D800 D835 DC00", "81 AC 41", 1},
      {"high surrogate at the end", "0041 DBFF", "41 81 AC", 1},
      {"low surrogate alone", "DC00 0041", "81 AC 41", 1},
      {"low surrogate then a high one", "DFFF D800", "81 AC 81 AC", 2},
      {"odd byte at the end", "0041 30", "41 81 AC", 1},
      {"high surrogate and an odd byte at the end", "D800 DC", "81 AC 81 AC", 2},
      {"a single byte", "FE", "81 AC", 1},
  };
  for (const Case& c : cases) {
    for (const bool big_endian : {true, false}) {
      SCOPED_TRACE(std::string(c.name) + (big_endian ? ", big-endian" : ", little-endian"));
      std::string in = in_order(support::from_hex(c.units_hex), big_endian);
      // Without a mark of its own the text is big-endian; little-endian needs one.
      if (!big_endian && !in.starts_with("\xff\xfe")) in.insert(0, "\xff\xfe");
      const Converted converted = convert_whole(in);
      EXPECT_BYTES_EQ(support::from_hex(c.sjis_hex), converted.bytes);
      EXPECT_EQ(converted.marks, c.marks);
    }
  }
}

TEST(Utf16ToSjis, WithoutAMarkTheTextIsBigEndian) {
  EXPECT_BYTES_EQ("A\x82\xa0", convert_whole(support::from_hex("0041 3042")).bytes);
  // FF FE only at the very start is a mark: later it is U+FFFE, a noncharacter.
  EXPECT_BYTES_EQ("A\x81\xac", convert_whole(support::from_hex("0041 FFFE")).bytes);
}

// A text with every kind of unit, in both byte orders: blocks of any size, and two blocks cut
// at every offset, convert as the whole does.
TEST(Utf16ToSjis, BlocksConvertAsTheWhole) {
  const std::string text = support::convert(
      "UTF-16BE",
      "報告書：第３四半期は€1,200（＋５％）。\r\nｶﾀｶﾅ café ㌖ 😀 \U0001d400\U0001f100\n");
  const std::string broken = support::from_hex("D800 0041 DC00 D83D D800 DE00 DBFF");
  for (const bool big_endian : {true, false}) {
    SCOPED_TRACE(big_endian ? "big-endian" : "little-endian");
    // The mark, six characters, the broken units, the rest and an odd byte.
    const std::string in =
        in_order("\xfe\xff" + text.substr(0, 12) + broken + text.substr(12), big_endian) + "\x30";
    const Converted whole = convert_whole(in);
    ASSERT_GE(whole.marks, 7);
    for (std::size_t size = 1; size <= 9; ++size) {
      Utf16ToSjis converter;
      std::string out;
      for (std::size_t at = 0; at < in.size(); at += size) {
        const std::string_view block = std::string_view(in).substr(at, size);
        convert_block(converter, {}, false, out);  // a call without input changes nothing
        convert_block(converter, block, at + block.size() == in.size(), out);
      }
      EXPECT_BYTES_EQ(whole.bytes, out) << "blocks of " << size;
      EXPECT_EQ(converter.geta_marks(), whole.marks) << "blocks of " << size;
    }
    for (std::size_t at = 0; at <= in.size(); ++at) {
      Utf16ToSjis converter;
      std::string out;
      convert_block(converter, std::string_view(in).substr(0, at), false, out);
      convert_block(converter, std::string_view(in).substr(at), true, out);
      EXPECT_BYTES_EQ(whole.bytes, out) << "cut at " << at;
      EXPECT_EQ(converter.geta_marks(), whole.marks) << "cut at " << at;
    }
  }
}

// The mark cut after its first byte still gives the byte order.
TEST(Utf16ToSjis, MarkCutAcrossBlocks) {
  Utf16ToSjis converter;
  std::string out;
  EXPECT_EQ(convert_block(converter, "\xff", false, out), 0u);
  EXPECT_EQ(convert_block(converter, "\xfe\x41", false, out), 0u);
  convert_block(converter, std::string("\0B\0", 3), true, out);
  EXPECT_BYTES_EQ("AB", out);
  EXPECT_EQ(converter.geta_marks(), 0);
}

}  // namespace
