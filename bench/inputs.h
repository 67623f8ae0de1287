// Deterministic inputs for the speed measurements: the same seed gives the same bytes on every
// machine and compiler, so the output checksums saved beside the benchmarks stay valid.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace bench {

inline constexpr uint64_t kSeed = 0x466F6C696F536574;  // "FolioSet"
inline constexpr std::size_t kMiB = std::size_t{1} << 20;

// English-like text with LF line ends. Lines are 0 to 140 characters, mostly 40 to 90; a third
// hold tabs and a tenth are wider than the 107 columns of the default page. Whole lines only:
// the text ends at the last line feed within `size` bytes.
std::string ascii_text(std::size_t size, uint64_t seed = kSeed);

// Shift-JIS text with LF line ends: lines of kanji, hiragana, katakana and punctuation mixed
// with ASCII words and numbers, some of them plain ASCII, a few half-width kana. Whole lines
// within `size` bytes, as ascii_text.
std::string sjis_text(std::size_t size, uint64_t seed = kSeed);

// Japanese text in UTF-8 with LF line ends, lines as in sjis_text (the same kanji), with more
// punctuation and full-width forms. Nearly every character has a Shift-JIS form; about one in a
// thousand has none. Whole lines within `size` bytes, as ascii_text.
std::string utf8_text(std::size_t size, uint64_t seed = kSeed);

// Uniformly random bytes, exactly `size` of them.
std::string random_bytes(std::size_t size, uint64_t seed = kSeed);

}  // namespace bench
