#include "model/listing.h"

#include <cstdio>

namespace model {
namespace {

constexpr const char* control_names[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                           "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                           "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                           "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
constexpr const char* c1_names[32] = {"PAD", "HOP",  "BPH", "NBH", "IND", "NEL", "SSA", "ESA",
                                      "HTS", "HTJ",  "VTS", "PLD", "PLU", "RI",  "SS2", "SS3",
                                      "DCS", "PU1",  "PU2", "STS", "CCH", "MW",  "SPA", "EPA",
                                      "SOS", "SGCI", "SCI", "CSI", "ST",  "OSC", "PM",  "APC"};

constexpr std::size_t form_width = 24;

}  // namespace

std::string hex(std::string_view bytes, std::size_t limit) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i == limit) return text + " ...";
    char cell[4];
    std::snprintf(cell, sizeof cell, "%02X", static_cast<unsigned char>(bytes[i]));
    if (i > 0) text += ' ';
    text += cell;
  }
  return text;
}

std::string command_form(const Command& command) {
  switch (command.kind) {
    case CommandKind::TEXT:
      return "text, " + std::to_string(command.bytes.size()) + " bytes";
    case CommandKind::CONTROL: {
      const auto c = static_cast<unsigned char>(command.bytes[0]);
      return c < 0x20 ? control_names[c] : "DEL";
    }
    case CommandKind::C1_CONTROL:
      return c1_names[static_cast<unsigned char>(command.bytes[0]) - 0x80];
    case CommandKind::ESCAPE: {
      std::string form = "ESC";
      for (char c : command.intermediates) form += std::string(" ") + c;
      return form + " " + static_cast<char>(command.final_byte);
    }
    case CommandKind::CSI:
      return "CSI " + std::string(command.params) + std::string(command.intermediates) +
             static_cast<char>(command.final_byte);
    case CommandKind::DCS:
      return "DCS " + std::string(command.params) + " ST";
    case CommandKind::MALFORMED:
      break;
  }
  return hex(command.bytes);
}

std::string listing_line(const Command& command, const Note& note) {
  char offset[24];
  std::snprintf(offset, sizeof offset, "%8zu  ", command.offset);
  std::string form;
  std::string meaning = note.meaning;
  if (command.bytes.empty()) {
    form = "(end)";
  } else if (!note.known) {
    form = hex(command.bytes);
    meaning = "unknown: " + note.meaning;
    if (command.kind != CommandKind::MALFORMED && command.kind != CommandKind::TEXT) {
      // Two appends: GCC 12 at -O3 warns falsely (-Wrestrict) on " " + a temporary string.
      meaning += ' ';
      meaning += command_form(command);
    }
  } else {
    form = command_form(command);
  }
  if (form.size() < form_width) form.resize(form_width, ' ');
  return offset + form + " " + meaning;
}

}  // namespace model
