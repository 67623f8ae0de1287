// The readable listing of a printer stream: one command a line, with its offset, its form and
// what the printer made of it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "model/parser.h"
#include "model/printer.h"

namespace model {

// "1B 28 49"; past limit bytes, " ..." stands for the rest.
std::string hex(std::string_view bytes, std::size_t limit = std::string_view::npos);

// The command as it would be written down: "ESC % @", "DCS 0J ST", "CSI 900;600f", "SI",
// "text, 12 bytes". A command that does not parse is shown as hex.
std::string command_form(const Command& command);

// "     85  CSI 900;600f             move to y=900 x=600". A command the printer does not know
// is shown as hex and marked unknown.
std::string listing_line(const Command& command, const Note& note);

}  // namespace model
