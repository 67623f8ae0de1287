/*
 * Classifies JIS bytes: ESC $ @ or ESC $ B sets kanji_in, and ESC ( B, H or J clears it. Any other
 * byte, ESC included, is PAIR_WIDE while kanji_in holds and SINGLE otherwise.
 */
#include "text/kanji.h"

namespace text {

ByteClass classify_jis(unsigned char c, bool& kanji_in, job::InputStream& input) {
  if (c == 0x1B) {
    const int first = input.get();
    if (first == '$' || first == '(') {
      const int second = input.get();
      if (first == '$' && (second == '@' || second == 'B')) {
        kanji_in = true;
        return KANJI_IN;
      }
      if (first == '(' && (second == 'B' || second == 'H' || second == 'J')) {
        kanji_in = false;
        return KANJI_OUT;
      }
      input.unget(second);
    }
    input.unget(first);
  }
  return kanji_in ? PAIR_WIDE : SINGLE;
}

}  // namespace text
