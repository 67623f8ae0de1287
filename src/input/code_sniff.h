// What the start of an input says about its code, read ahead without losing a byte: whether a
// text looks like UTF-8, whether a byte-order mark names its code, and the code found for -ka.
#pragma once

#include <cstddef>

#include "encoding/detect.h"
#include "input/stream.h"

namespace input {

// Bytes of the input looked at: for text after text-mode translation, for a dump raw.
inline constexpr std::size_t kSniffWindow = 64 * 1024;

// Whether the first kSniffWindow bytes of a text input (after text-mode translation) hold a byte
// of 0x80 or above and are well-formed UTF-8; a sequence cut at the window's edge counts as well
// formed when the input goes on. Call before anything is read from `input`.
bool starts_like_utf8(InputStream& input);

// The code an input asked to be read in `asked` is in: a text asked to be UTF-8 (-ku) is UTF-16
// when it begins with a UTF-16 byte-order mark. Any other input is in the code asked. Call
// before anything is read from `input`.
encoding::KanjiCode code_as_marked(InputStream& input, encoding::KanjiCode asked);

// The code of the input found from its first kSniffWindow bytes (after text-mode translation in
// text mode, raw in raw mode): for a text, first the code its byte-order mark names. Call before
// anything is read from `input`.
encoding::KanjiCode detect_input_code(InputStream& input);

}  // namespace input
