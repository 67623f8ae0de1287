// Shift-JIS text rewritten in EUC or JIS, for titles that come to a job in Shift-JIS (a UTF-8
// title converted first) while the job prints in another code. Pure arithmetic on JIS X 0208.
#pragma once

#include <string>
#include <string_view>

#include "encoding/kanji.h"

namespace encoding {

// The Shift-JIS `text` in `code`. A pair becomes its JIS X 0208 pair: in EUC with the high bits
// set, in JIS inside ESC $ B ... ESC ( B. Half-width kana become 8E xx in EUC and, as JIS has no
// form for them in a kanji run, their full-width forms in JIS. A lead byte without a valid
// second byte, or a pair beyond row 94, becomes the geta mark, and the byte after it is read
// again. In JIS an ESC becomes the two characters "^[", as the footer shows a control byte,
// so no title can open or close a kanji run itself. For Shift-JIS, and a code printed as
// Shift-JIS, the text comes back unchanged.
std::string sjis_to_code(std::string_view text, KanjiCode code);

}  // namespace encoding
