// Whether the start of a text input looks like UTF-8, read ahead without losing a byte.
#pragma once

#include <cstddef>

#include "input/stream.h"

namespace input {

// Bytes of the input, after text-mode translation, that are looked at.
inline constexpr std::size_t kSniffWindow = 64 * 1024;

// Whether the first kSniffWindow bytes of a text input (after text-mode translation) hold a byte
// of 0x80 or above and are well-formed UTF-8; a sequence cut at the window's edge counts as well
// formed when the input goes on. Call before anything is read from `input`.
bool starts_like_utf8(InputStream& input);

}  // namespace input
