// Footer titles: where a title starts and how many columns it takes in the input's code.
#pragma once

#include <cstdint>
#include <string_view>

#include "encoding/kanji.h"

namespace encoding {

struct Title {
  std::string_view text;  // refers into the text measured, never owned
  int32_t width = 0;      // half-width columns
};

// The title made of `text` and its display width; with split_at_slash, the title starts after
// the last dividing '/' (one that is a character by itself, not part of a pair or kanji run).
Title measure_title(std::string_view text, KanjiCode code, bool split_at_slash);

}  // namespace encoding
