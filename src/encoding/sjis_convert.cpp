#include "encoding/sjis_convert.h"

#include <cstdint>

namespace encoding {
namespace {

// The full-width JIS X 0208 form of each half-width kana A1 to DF, the voiced marks as the
// spacing marks of row 1.
// clang-format off
constexpr uint16_t kFullWidthKana[0xDF - 0xA1 + 1] = {  // eight a row, from A1
    0x2123, 0x2156, 0x2157, 0x2122, 0x2126, 0x2572, 0x2521, 0x2523,
    0x2525, 0x2527, 0x2529, 0x2563, 0x2565, 0x2567, 0x2543, 0x213C,
    0x2522, 0x2524, 0x2526, 0x2528, 0x252A, 0x252B, 0x252D, 0x252F,
    0x2531, 0x2533, 0x2535, 0x2537, 0x2539, 0x253B, 0x253D, 0x253F,
    0x2541, 0x2544, 0x2546, 0x2548, 0x254A, 0x254B, 0x254C, 0x254D,
    0x254E, 0x254F, 0x2552, 0x2555, 0x2558, 0x255B, 0x255E, 0x255F,
    0x2560, 0x2561, 0x2562, 0x2564, 0x2566, 0x2568, 0x2569, 0x256A,
    0x256B, 0x256C, 0x256D, 0x256F, 0x2573, 0x212B, 0x212C,
};
// clang-format on

bool half_width_kana(unsigned char c) {
  return c >= 0xA1 && c <= 0xDF;
}

// The JIS X 0208 pair of a Shift-JIS pair, or 0 when it has none (a row beyond 94).
uint16_t jis_pair(unsigned char lead, unsigned char trail) {
  const int row_pair = lead <= 0x9F ? lead - 0x81 : lead - 0xC1;  // two rows per lead byte
  int first = 0x21 + 2 * row_pair;
  int second;
  if (trail >= 0x9F) {
    ++first;
    second = trail - 0x7E;
  } else {
    second = trail - (trail >= 0x80 ? 0x20 : 0x1F);
  }
  if (first > 0x7E) return 0;
  return static_cast<uint16_t>(first << 8 | second);
}

class Writer {
 public:
  Writer(KanjiCode code, std::string& out) : code_(code), out_(out) {}

  void single(unsigned char c) {
    shift(false);
    if (code_ == KanjiCode::JIS && c == kEscape) {
      out_ += "^[";
    } else {
      out_ += static_cast<char>(c);
    }
  }

  void pair(uint16_t jis) {
    shift(true);
    const unsigned high = code_ == KanjiCode::EUC ? 0x80 : 0;
    out_ += static_cast<char>((jis >> 8) | high);
    out_ += static_cast<char>((jis & 0xFF) | high);
  }

  void kana(unsigned char c) {
    if (code_ == KanjiCode::EUC) {
      out_ += '\x8E';
      out_ += static_cast<char>(c);
    } else {
      pair(kFullWidthKana[c - 0xA1]);
    }
  }

  void geta() {
    const GetaMark mark = geta_mark(code_);
    pair(static_cast<uint16_t>((mark.bytes[0] & 0x7F) << 8 | (mark.bytes[1] & 0x7F)));
  }

  void finish() { shift(false); }

 private:
  // JIS opens a kanji run before a pair and closes it before a single byte and at the end.
  void shift(bool kanji) {
    if (code_ != KanjiCode::JIS || kanji == in_kanji_) return;
    out_ += kanji ? "\x1b$B" : "\x1b(B";
    in_kanji_ = kanji;
  }

  KanjiCode code_;
  std::string& out_;
  bool in_kanji_ = false;
};

}  // namespace

std::string sjis_to_code(std::string_view text, KanjiCode code) {
  switch (code) {
    case KanjiCode::SJIS:
    case KanjiCode::UTF8:  // printed as the Shift-JIS they convert to
    case KanjiCode::UTF16:
      return std::string(text);
    case KanjiCode::EUC:
    case KanjiCode::JIS:
      break;
  }
  std::string out;
  out.reserve(text.size() * 2);
  Writer writer(code, out);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (classify_sjis(c) == PAIR_WIDE) {
      const auto trail = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
      const uint16_t jis = sjis_trail_valid(trail) ? jis_pair(c, trail) : 0;
      if (jis == 0) {
        writer.geta();  // the byte after it is read again
      } else {
        writer.pair(jis);
        ++i;
      }
    } else if (half_width_kana(c)) {
      writer.kana(c);
    } else if (c >= 0x80) {
      writer.geta();  // a byte that begins no Shift-JIS character would open one in EUC
    } else {
      writer.single(c);
    }
  }
  writer.finish();
  return out;
}

}  // namespace encoding
