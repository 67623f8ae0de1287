#include "encoding/title.h"

namespace encoding {
namespace {

// The JIS shift escape at text[i] when all three of its bytes lie in the text, else SINGLE.
ByteClass title_shift_escape(std::string_view text, std::size_t i) {
  if (static_cast<unsigned char>(text[i]) != kEscape || i + 2 >= text.size()) return SINGLE;
  return jis_escape(text[i + 1], text[i + 2]);
}

}  // namespace

Title measure_title(std::string_view text, KanjiCode code, bool split_at_slash) {
  Title title{text, 0};
  const bool jis = code == KanjiCode::JIS;
  bool kanji = false;  // the title's own JIS shift state
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    ByteClass kind;
    if (jis) {
      if (const ByteClass shift = title_shift_escape(text, i); shift != SINGLE) {
        kanji = shift == KANJI_IN;
        i += 3;
        continue;
      }
      kind = kanji ? PAIR_WIDE : SINGLE;
    } else {
      kind = classify_byte(code, c);
    }
    if (kind == SINGLE) {
      if (split_at_slash && c == '/') {
        title.text = text.substr(i + 1);
        title.width = 0;
      } else {
        ++title.width;
      }
      ++i;
    } else if (i + 1 >= text.size()) {
      ++title.width;  // a lead byte with no second byte
      ++i;
    } else {
      title.width += char_width(kind);
      i += 2;
    }
  }
  return title;
}

}  // namespace encoding
