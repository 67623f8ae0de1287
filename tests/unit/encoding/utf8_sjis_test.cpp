// UTF-8 to Shift-JIS: each step of a character's conversion, invalid sequences as geta marks,
// the byte-order mark, characters cut at block boundaries, and the compiled-in table against
// glibc's iconv itself.
#include "encoding/utf8_sjis.h"

#include <gtest/gtest.h>
#include <iconv.h>
#include <locale.h>

#include <cstdint>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/utf8.h"
#include "support/bytes.h"

namespace {

using encoding::Utf8ToSjis;

const std::string kGeta = "\x81\xac";

struct Converted {
  std::string bytes;
  std::int64_t marks = 0;
};

// One call with `in` whole, into a buffer of exactly the size the converter asks for (so that
// the sanitizers catch a write past it).
std::size_t convert_block(Utf8ToSjis& converter, std::string_view in, bool last, std::string& out) {
  std::vector<char> buffer(Utf8ToSjis::output_bound(in.size()));
  const std::size_t written = converter.convert(in, last, buffer);
  EXPECT_LE(written, buffer.size());
  out.append(buffer.data(), written);
  return written;
}

Converted convert_whole(std::string_view in) {
  Utf8ToSjis converter;
  Converted result;
  convert_block(converter, in, true, result.bytes);
  result.marks = converter.geta_marks();
  return result;
}

// `in` in blocks of `size` bytes, the last one flagged; with `empty_calls`, a call without
// input before each block.
Converted convert_in_blocks(std::string_view in, std::size_t size, bool empty_calls) {
  Utf8ToSjis converter;
  Converted result;
  std::size_t at = 0;
  do {
    if (empty_calls) {
      EXPECT_EQ(convert_block(converter, {}, false, result.bytes), 0u);
    }
    const std::string_view block = in.substr(at, size);
    at += block.size();
    convert_block(converter, block, at == in.size(), result.bytes);
  } while (at < in.size());
  result.marks = converter.geta_marks();
  return result;
}

struct Case {
  const char* name;
  std::string utf8;
  std::string sjis_hex;  // what it prints, in hex
  std::int64_t marks;
};

// Each case as the whole input and, with `after_ascii`, after an 'A' too: the first character
// of an input is read apart from the others.
void expect_conversions(const Case* begin, const Case* end, bool after_ascii) {
  for (const Case* c = begin; c != end; ++c) {
    const Converted converted = convert_whole(c->utf8);
    EXPECT_BYTES_EQ(support::from_hex(c->sjis_hex), converted.bytes) << c->name;
    EXPECT_EQ(converted.marks, c->marks) << c->name;
    if (!after_ascii) continue;
    // Appended, not concatenated: GCC 12 warns falsely at -O3 about "A" + a string.
    std::string input = "A";
    input += c->utf8;
    std::string expected = "A";
    expected += support::from_hex(c->sjis_hex);
    const Converted after = convert_whole(input);
    EXPECT_BYTES_EQ(expected, after.bytes) << c->name << ", after A";
    EXPECT_EQ(after.marks, c->marks) << c->name << ", after A";
  }
}

TEST(Utf8ToSjis, EachStepOfACharacter) {
  const Case cases[] = {
      // ASCII as it is, control bytes included (the line reader shows those).
      {"ascii", "Az\\~", "41 7A 5C 7E", 0},
      {"control bytes", "\t\x01\x1b\x7f", "09 01 1B 7F", 0},
      {"nul", std::string("\0", 1), "00", 0},
      // The character's own Shift-JIS form.
      {"hiragana", "あ", "82 A0", 0},
      {"kanji", "漢字", "8A BF 8E 9A", 0},
      {"half-width kana", "ｱﾟ", "B1 DF", 0},
      {"yen sign is 5C", "¥", "5C", 0},
      {"overline is 7E", "‾", "7E", 0},
      {"wave dash", "〜", "81 60", 0},
      {"cent sign, full width", "￠", "81 91", 0},
      {"multiplication sign", "×", "81 7E", 0},
      // CP932's forms in a JIS X 0208 row: the variants editors write.
      {"em dash", "—", "81 5C", 0},
      {"fullwidth tilde", "～", "81 60", 0},
      {"parallel to", "∥", "81 61", 0},
      {"fullwidth hyphen-minus", "－", "81 7C", 0},
      // Transliterations; CP932's NEC and IBM rows are not JIS X 0208 and are not kept.
      {"e acute", "é", "65", 0},
      {"euro sign", "€", "45 55 52", 0},
      {"circled one, NEC row 13", "①", "28 31 29", 0},
      {"small roman one, IBM row", "ⅰ", "69", 0},
      {"parenthesized kabushiki", "㈱", "28 8A 94 29", 0},
      {"square kiromeetoru, the longest", "㌖", "83 4C 83 8D 83 81 81 5B 83 67 83 8B", 0},
      {"no-break space", "\u00a0", "20", 0},
      {"double question mark is not a failure", "⁇", "3F 3F", 0},
      {"combining acute prints nothing", "a\u0301", "61", 0},
      {"zero width space prints nothing", "a\u200bb", "61 62", 0},
      {"tag character prints nothing", "a\U000e0041b", "61 62", 0},
      // Nothing printable: iconv's '?' for a character that is not '?'.
      {"small question mark", "﹖", "81 AC", 1},
      {"IBM kanji", "\u9ed1", "81 AC", 1},
      {"IBM broken bar", "￤", "81 AC", 1},
      {"emoji", "😀", "81 AC", 1},
      {"noncharacter", "\uffff", "81 AC", 1},
      {"last code point", "\U0010ffff", "81 AC", 1},
      {"a sentence", "第３四半期：€1,200。",
       "91 E6 82 52 8E 6C 94 BC 8A FA 81 46 45 55 52 31 2C 32 30 30 81 42", 0},
  };
  expect_conversions(std::begin(cases), std::end(cases), true);
}

TEST(Utf8ToSjis, InvalidSubpartsAreOneMarkEach) {
  const Case cases[] = {
      {"lone continuation", "a\x80z", "61 81 AC 7A", 1},
      {"two continuations", "\x80\xbf", "81 AC 81 AC", 2},
      {"overlong two bytes", "\xc0\xaf", "81 AC 81 AC", 2},
      {"overlong C1", "\xc1\xbf", "81 AC 81 AC", 2},
      {"overlong three bytes", "\xe0\x80\xaf", "81 AC 81 AC 81 AC", 3},
      {"overlong three bytes, E0 9F", "\xe0\x9f\xbf", "81 AC 81 AC 81 AC", 3},
      {"lowest three bytes", "\xe0\xa0\x80", "81 AC", 1},
      {"overlong four bytes", "\xf0\x80\x80\xaf", "81 AC 81 AC 81 AC 81 AC", 4},
      {"surrogate", "\xed\xa0\x80", "81 AC 81 AC 81 AC", 3},
      {"last surrogate", "\xed\xbf\xbf", "81 AC 81 AC 81 AC", 3},
      {"just below the surrogates", "\xed\x9f\xbf", "81 AC", 1},
      {"just above the surrogates", "\xee\x80\x80", "81 AC", 1},
      {"above U+10FFFF", "\xf4\x90\x80\x80", "81 AC 81 AC 81 AC 81 AC", 4},
      {"F5 never leads", "\xf5\x80", "81 AC 81 AC", 2},
      {"FE and FF", "\xfe\xff", "81 AC 81 AC", 2},
      {"bad second byte", "\xe3\x41\x82", "81 AC 41 81 AC", 2},
      {"bad second byte of four", "\xf0\x41", "81 AC 41", 1},
      {"bad fourth byte", "\xf0\x9f\x98\xc3\xa9", "81 AC 65", 1},
      {"three-byte start then ASCII", "\xe3\x81\x41", "81 AC 41", 1},
      {"four-byte start then ASCII", "\xf0\x9f\x98Z", "81 AC 5A", 1},
      {"start broken by a new start", "\xe3\x81\xe3\x81\x82", "81 AC 82 A0", 1},
      {"two-byte start broken by a lead", "\xc3\xe3\x81\x82", "81 AC 82 A0", 1},
      {"cut at the end of input", "a\xe3\x81", "61 81 AC", 1},
      {"four-byte cut at the end", "\xf0\x9f\x98", "81 AC", 1},
      {"lead alone at the end", "\xc3", "81 AC", 1},
  };
  expect_conversions(std::begin(cases), std::end(cases), true);
}

TEST(Utf8ToSjis, ByteOrderMarkDroppedOnlyAtTheStart) {
  // U+FEFF elsewhere transliterates to nothing (glibc), so the output alone cannot tell a dropped
  // mark from a converted one; the cases pin what prints.
  const Case cases[] = {
      {"at the start", "\ufeffA", "41", 0},
      {"alone", "\ufeff", "", 0},
      {"twice", "\ufeff\ufeffA", "41", 0},
      {"in the middle", "A\ufeffZ", "41 5A", 0},
      {"after an invalid byte", "\x80\ufeff", "81 AC", 1},
      {"cut short at the start", "\xef\xbbZ", "81 AC 5A", 1},
  };
  expect_conversions(std::begin(cases), std::end(cases), false);

  // Cut across blocks, and after an empty first call, it is still the first character.
  Utf8ToSjis converter;
  std::string out;
  convert_block(converter, "", false, out);
  convert_block(converter, "\xef", false, out);
  convert_block(converter, "\xbb", false, out);
  convert_block(converter, "\xbf\xe3\x81\x82", true, out);
  EXPECT_BYTES_EQ("\x82\xa0", out);
}

// A paragraph with every kind of unit, characters of one to four bytes, and invalid subparts.
const std::string kParagraph =
    "\xef\xbb\xbf"
    "報告書：第３四半期の売上は€1,200（前年比＋５％）。\n"
    "ｶﾀｶﾅ and café — 〜～∥－￠×¥, ①㈱㌖ⅰ\u00a0a\u0301\u200b\U000e0041 😀﹖\u9ed1\n"
    "bad: \xe3\x81\x41 \xed\xa0\x80 \xe0\x80\xaf \xf4\x90\x80\x80 \xc0\xaf \x80\xbf \xf0\x9f\x98 "
    "\xc3\n"
    "\xef\xbb\xbf\tタブ\x01〓\U0010ffff end\xe3\x81";

TEST(Utf8ToSjis, BlocksConvertAsTheWhole) {
  const Converted whole = convert_whole(kParagraph);
  ASSERT_GT(whole.marks, 10);
  for (std::size_t size = 1; size <= 17; ++size) {
    for (const bool empty_calls : {false, true}) {
      const Converted blocks = convert_in_blocks(kParagraph, size, empty_calls);
      EXPECT_BYTES_EQ(whole.bytes, blocks.bytes) << "blocks of " << size;
      EXPECT_EQ(blocks.marks, whole.marks) << "blocks of " << size;
    }
  }
  // Two blocks cut at every offset.
  for (std::size_t at = 0; at <= kParagraph.size(); ++at) {
    Utf8ToSjis converter;
    std::string out;
    convert_block(converter, std::string_view(kParagraph).substr(0, at), false, out);
    convert_block(converter, std::string_view(kParagraph).substr(at), true, out);
    EXPECT_BYTES_EQ(whole.bytes, out) << "cut at " << at;
    EXPECT_EQ(converter.geta_marks(), whole.marks) << "cut at " << at;
  }
}

TEST(Utf8ToSjis, CutCharacterWaitsForTheNextBlock) {
  Utf8ToSjis converter;
  std::string out;
  EXPECT_EQ(convert_block(converter, "a\xe3", false, out), 1u);
  EXPECT_EQ(convert_block(converter, "\x81", false, out), 0u);
  EXPECT_EQ(convert_block(converter, "\x82", false, out), 2u);
  // A cut character at the end of the last block is one mark; marks add up over the calls.
  convert_block(converter, "\x80", false, out);
  convert_block(converter, "\xf0\x9f", true, out);
  EXPECT_BYTES_EQ("a\x82\xa0\x81\xac\x81\xac", out);
  EXPECT_EQ(converter.geta_marks(), 2);
}

// A locale for the calling thread while in scope.
class ThreadLocale {
 public:
  explicit ThreadLocale(const char* name) : locale_(newlocale(LC_ALL_MASK, name, nullptr)) {
    if (locale_ != nullptr) previous_ = uselocale(locale_);
  }
  ~ThreadLocale() {
    if (locale_ == nullptr) return;
    uselocale(previous_);
    freelocale(locale_);
  }
  ThreadLocale(const ThreadLocale&) = delete;
  ThreadLocale& operator=(const ThreadLocale&) = delete;
  bool ok() const { return locale_ != nullptr; }

 private:
  locale_t locale_;
  locale_t previous_ = nullptr;
};

TEST(Utf8ToSjis, SameUnderAnyLocale) {
  // Transliteration in the C locale gives '?' for é; the converter keeps its own table.
  const ThreadLocale c_locale("C");
  ASSERT_TRUE(c_locale.ok());
  EXPECT_BYTES_EQ("cafe", convert_whole("café").bytes);
}

TEST(Utf8TitleToSjis, ConvertedWholeWithoutALeadingMark) {
  const Case cases[] = {
      {"empty", "", "", 0},
      {"file name", "報告書.txt", "95 F1 8D 90 8F 91 2E 74 78 74", 0},
      {"byte-order mark", "\ufeffnotes", "6E 6F 74 65 73", 0},
      {"transliterated", "Café €", "43 61 66 65 20 45 55 52", 0},
      {"invalid and cut", "a\xffz\xe3\x81", "61 81 AC 7A 81 AC", 0},
  };
  for (const Case& c : cases) {
    EXPECT_BYTES_EQ(support::from_hex(c.sjis_hex), encoding::utf8_title_to_sjis(c.utf8)) << c.name;
  }
}

TEST(OwnSjisForm, StepsBeforeTransliterationOnly) {
  struct FormCase {
    const char* name;
    char32_t cp;
    std::string sjis;  // empty: no form of its own
  };
  const FormCase cases[] = {
      {"ascii", U'A', "A"},
      {"hiragana", U'あ', "\x82\xa0"},
      {"half-width kana", U'ｱ', "\xb1"},
      {"yen sign", U'¥', "\x5c"},
      {"em dash, from CP932", U'—', "\x81\x5c"},
      {"fullwidth tilde, from CP932", U'～', "\x81\x60"},
      {"e acute transliterates", U'é', ""},
      {"circled one transliterates", U'①', ""},
      {"byte-order mark prints nothing", U'\ufeff', ""},
      {"tag character prints nothing", U'\U000e0041', ""},
      {"emoji has none", U'😀', ""},
      {"surrogate", char32_t{0xD800}, ""},
      {"past U+10FFFF", char32_t{0x110000}, ""},
      {"far past", char32_t{0xFFFFFFFF}, ""},
  };
  for (const FormCase& c : cases) {
    const encoding::SjisForm form = encoding::own_sjis_form(c.cp);
    const std::string bytes(reinterpret_cast<const char*>(form.bytes), form.size);
    EXPECT_BYTES_EQ(c.sjis, bytes) << c.name;
    EXPECT_EQ(encoding::has_own_sjis_form(c.cp), !c.sjis.empty()) << c.name;
  }
}

// glibc's iconv, one character at a time, under the locale current on the thread.
class LiveIconv {
 public:
  explicit LiveIconv(const char* to) : cd_(iconv_open(to, "UTF-8")) {}
  ~LiveIconv() {
    if (ok()) iconv_close(cd_);
  }
  LiveIconv(const LiveIconv&) = delete;
  LiveIconv& operator=(const LiveIconv&) = delete;
  bool ok() const { return cd_ != reinterpret_cast<iconv_t>(-1); }

  bool convert(std::string in, std::string& out) {
    iconv(cd_, nullptr, nullptr, nullptr, nullptr);
    char buffer[64];
    char* in_at = in.data();
    std::size_t in_left = in.size();
    char* out_at = buffer;
    std::size_t out_left = sizeof buffer;
    if (iconv(cd_, &in_at, &in_left, &out_at, &out_left) == static_cast<std::size_t>(-1)) {
      return false;
    }
    out.assign(buffer, static_cast<std::size_t>(out_at - buffer));
    return true;
  }

 private:
  iconv_t cd_;
};

// A Shift-JIS pair of JIS X 0208 rows 1 to 8 or 16 to 84.
bool in_jis_rows(const std::string& sjis) {
  if (sjis.size() != 2) return false;
  const int lead = static_cast<unsigned char>(sjis[0]);
  const int trail = static_cast<unsigned char>(sjis[1]);
  const int row = 2 * (lead - (lead >= 0xE0 ? 0xC1 : 0x81)) + (trail >= 0x9F ? 2 : 1);
  return (row >= 1 && row <= 8) || (row >= 16 && row <= 84);
}

TEST(Utf8ToSjis, TableMatchesIconvForEveryCodePoint) {
  const ThreadLocale c_utf8("C.UTF-8");
  ASSERT_TRUE(c_utf8.ok()) << "the C.UTF-8 locale is not installed";
  LiveIconv shift_jis("SHIFT_JIS"), cp932("CP932"), transliterated("SHIFT_JIS//TRANSLIT");
  ASSERT_TRUE(shift_jis.ok() && cp932.ok() && transliterated.ok());
  std::string out;
  int mismatches = 0;
  for (char32_t cp = 0x80; cp <= 0x10FFFF && mismatches < 10; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    const std::string utf8 = encoding::utf8_of(cp);
    std::string expected = kGeta;
    bool own = false;
    bool geta = false;
    if (shift_jis.convert(utf8, out)) {
      expected = out;
      own = !out.empty();
    } else if (cp932.convert(utf8, out) && in_jis_rows(out)) {
      expected = out;
      own = true;
    } else if (transliterated.convert(utf8, out) && out != "?") {
      expected = out;
    } else {
      geta = true;
    }
    const Converted converted = convert_whole(utf8);
    if (converted.bytes != expected || encoding::has_own_sjis_form(cp) != own ||
        converted.marks != (geta ? 1 : 0)) {
      ADD_FAILURE() << "U+" << std::hex << static_cast<std::uint32_t>(cp);
      ++mismatches;
    }
  }
}

}  // namespace
