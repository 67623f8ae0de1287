// Telling an input's kanji code from its first bytes. Pure functions of the bytes looked at.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

#include "encoding/kanji.h"

namespace encoding {

// How many bytes of `window` start no character when it is decoded left to right as strict
// Shift-JIS (ASCII, A1-DF, or a lead 81-9F/E0-FC and a trail 40-7E/80-FC) or strict EUC-JP
// (ASCII, A1-FE A1-FE, 8E A1-DF, 8F A1-FE A1-FE); after such a byte decoding goes on at the next.
// With `more` (the input goes on past the window), a character cut short by the window's end is
// not counted: the bytes after the window may complete it.
std::size_t sjis_invalid_bytes(std::string_view window, bool more);
std::size_t euc_invalid_bytes(std::string_view window, bool more);

// The code of an input from its first bytes (for a text job after text-mode translation, for a
// dump raw); `more` says whether the input goes on past `window`. JIS when a kanji-in escape
// (ESC $ @ or ESC $ B) appears; Shift-JIS when every byte is below 0x80; UTF-8 when the window is
// well-formed UTF-8 (a sequence cut at its end allowed when `more`); otherwise EUC when strict
// EUC-JP decoding meets fewer invalid bytes than strict Shift-JIS, or as many and no byte in
// 80-9F but 8E and 8F (bytes only Shift-JIS uses); else Shift-JIS.
KanjiCode detect_code(std::string_view window, bool more);

// The code a byte-order mark at the start of a text names where the bytes after it would not
// tell: UTF-16 for FF FE (little-endian) and FE FF (big-endian). None for any other start; a
// UTF-8 text is found from its bytes, its mark or not.
std::optional<KanjiCode> code_of_mark(std::string_view start);

}  // namespace encoding
