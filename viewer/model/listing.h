// The readable listing of a printer stream: one command a line, with its offset, its form and
// what the printer made of it, put into words from the effect that the printer model returned.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/effect.h"
#include "model/parser.h"

namespace model {

// "1B 28 49"; past limit bytes, " ..." stands for the rest.
std::string hex(std::string_view bytes, std::size_t limit = std::string_view::npos);

// The command as it would be written down: "ESC % @", "DCS 0J ST", "CSI 900;600f", "SI",
// "text, 12 bytes". A command that does not parse is shown as hex.
std::string command_form(const Command& command);

// Why the printer did not take a command: "8-bit control sequence".
std::string reason(const Refused& refused);

// What a command did: "move to y=900 x=600", "end of job 1, end of sheet 2".
std::string meaning(const Effect& effect);

// "     85  CSI 900;600f             move to y=900 x=600". A command the printer did not take
// is shown as hex and marked unknown.
std::string listing_line(const Command& command, const Effect& effect);

}  // namespace model
