// The reference UTF-8 kanji column of a two-page dump: the whole input is first cut into
// characters, then each row of 16 bytes shows the characters that start in it. The formatter
// works row by row with a look-ahead and a carry instead, so a fault in either shows as a
// difference. Which characters have a Shift-JIS form, and which form, is the core's table.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace reference {

// The kanji column of every row of `input` (one row for an empty input).
std::vector<std::string> utf8_kanji_columns(std::string_view input);

}  // namespace reference
