/*
 * Classifies JIS bytes and leaves recognition of the escape pair to encoding::jis_escape. Any
 * class other than SINGLE counts as a shift, and it sets kanji_in only when it is KANJI_IN.
 */
#include "text/jis_escape.h"

namespace text {

encoding::ByteClass classify_jis(unsigned char c, bool& kanji_in, input::InputStream& input) {
  if (c == encoding::kEscape) {
    const int first = input.get();
    if (first == '$' || first == '(') {
      const int second = input.get();
      const encoding::ByteClass shift = encoding::jis_escape(first, second);
      if (shift != encoding::SINGLE) {
        kanji_in = shift == encoding::KANJI_IN;
        return shift;
      }
      input.unget(second);
    }
    input.unget(first);
  }
  return kanji_in ? encoding::PAIR_WIDE : encoding::SINGLE;
}

}  // namespace text
