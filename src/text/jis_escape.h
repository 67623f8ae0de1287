// Reading JIS text: a byte's class under the shift state, with the escapes read from the input.
#pragma once

#include "encoding/kanji.h"
#include "input/stream.h"

namespace text {

// Classifies by the shift state `kanji_in`. An ESC makes it read up to two bytes ahead in
// `input`: a recognised shift escape is consumed and sets the state, anything else is pushed
// back.
encoding::ByteClass classify_jis(unsigned char c, bool& kanji_in, input::InputStream& input);

}  // namespace text
