/*
 * Turns a parsed command, together with the effect the printer model gave it, into one line of the
 * listing: the stream offset, a column with the command's form, then its meaning. meaning
 * dispatches through std::visit to the words overload for the effect's type, so every alternative
 * of Effect needs one here. command_form names a command from its kind and parts and otherwise
 * falls back to hex bytes. listing_line shows that hex dump instead whenever the effect is a
 * refusal, so unknown commands show their exact bytes.
 */
#include "model/listing.h"

#include <cstdio>
#include <variant>

namespace model {
namespace {

// Indexed by the byte value 00 to 1F; 7F is named separately in command_form.
constexpr const char* control_names[32] = {"NUL", "SOH", "STX", "ETX", "EOT", "ENQ", "ACK", "BEL",
                                           "BS",  "HT",  "LF",  "VT",  "FF",  "CR",  "SO",  "SI",
                                           "DLE", "DC1", "DC2", "DC3", "DC4", "NAK", "SYN", "ETB",
                                           "CAN", "EM",  "SUB", "ESC", "FS",  "GS",  "RS",  "US"};
// Indexed by the byte minus 0x80, covering 80 to 9F.
constexpr const char* c1_names[32] = {"PAD", "HOP",  "BPH", "NBH", "IND", "NEL", "SSA", "ESA",
                                      "HTS", "HTJ",  "VTS", "PLD", "PLU", "RI",  "SS2", "SS3",
                                      "DCS", "PU1",  "PU2", "STS", "CCH", "MW",  "SPA", "EPA",
                                      "SOS", "SGCI", "SCI", "CSI", "ST",  "OSC", "PM",  "APC"};

// listing_line pads the form column to this many characters so that meanings line up; a longer
// form is kept whole and pushes its text to the right.
constexpr std::size_t form_width = 24;

std::string at(Point p) {
  // Puts y before x, each coordinate whole or to two decimals as Length::text decides.
  return "y=" + p.y.text() + " x=" + p.x.text();
}

// "G0" to "G3". Appended, not written "G" + std::to_string(set): GCC 12 at -O3 warns falsely
// (-Wrestrict) on a short literal put in front of a temporary string.
std::string set_name(int set) {
  std::string name = "G";
  name += std::to_string(set);
  return name;
}

std::string millimetres(Length units) {
  char text[32];
  // Lengths are in 0.01 mm, so dividing by 100 gives millimetres; 254/3 units prints as 0.85 mm.
  std::snprintf(text, sizeof text, "%.2f mm", units.value() / 100);
  return text;
}

std::string number(int value) {
  return std::to_string(value);
}

const char* repertoire_name(Repertoire repertoire) {
  switch (repertoire) {
    case Repertoire::ASCII:
      return "ASCII";
    case Repertoire::KANA:
      return "kana";
    case Repertoire::KANJI:
      return "kanji";
  }
  return "";
}

const char* kanji_mode_name(KanjiMode mode) {
  switch (mode) {
    case KanjiMode::JIS:
      return "JIS";
    case KanjiMode::EUC:
      return "EUC";
    case KanjiMode::SJIS:
      return "Shift-JIS";
  }
  return "";
}

const char* attribute_name(Attribute attribute) {
  switch (attribute) {
    case Attribute::OFF:
      return "attributes off";
    case Attribute::BOLD:
      return "bold";
    case Attribute::NORMAL_WEIGHT:
      return "bold off";
    case Attribute::UNDERLINE:
      return "underline";
    case Attribute::NO_UNDERLINE:
      return "underline off";
  }
  return "";
}

// ", end of sheet 2" when a sheet came out.
std::string ejected(std::optional<int> sheet) {
  return sheet ? ", end of sheet " + number(*sheet) : "";
}

// One function an effect, each the words for what it did.
std::string words(const Refused& e) {
  return reason(e);
}
std::string words(const Printed& e) {
  std::string text = "text: " + e.text;
  if (e.undefined > 0) text += " (" + number(e.undefined) + " undefined codes)";
  return text;
}
std::string words(const Invoked& e) {
  const std::string font = e.font ? std::string(repertoire_name(*e.font)) + " font" : "no font";
  return "select " + set_name(e.set) + " (" + font + ")";
}
std::string words(const FormFed& e) {
  return "form feed: end of sheet " + number(e.sheet);
}
std::string words(const CarriageReturned&) {
  return "carriage return";
}
std::string words(const LineFed& e) {
  return "line feed to y=" + e.y.text();
}
std::string words(const JobStarted& e) {
  std::string text = e.ejected ? "end of sheet " + number(*e.ejected) + ", " : "";
  text += "start of job " + number(e.job);
  if (e.previous_open) text += " (job " + number(e.job - 1) + " was not ended)";
  return text;
}
std::string words(const JobEnded& e) {
  return "end of job " + number(e.job) + ejected(e.ejected);
}
std::string words(const StreamEnded& e) {
  return "end of stream inside job " + number(e.job) + ejected(e.ejected);
}
std::string words(const ModeEntered& e) {
  // Any level other than 3 is shown as II.
  return std::string("enter LIPS ") + (e.level == 3 ? "III" : "II") + ", " + number(e.resolution) +
         " dpi, kanji code " + kanji_mode_name(e.code);
}
std::string words(const KanjiCodeChanged& e) {
  return std::string("kanji code ") + kanji_mode_name(e.code);
}
std::string words(const Initialised&) {
  return "initialise: G0 in use, attributes off";
}
std::string words(const FontAssigned& e) {
  std::string text = set_name(e.set) + " font " + e.name + ": " + repertoire_name(e.repertoire);
  // A zero dots_wide marks a scalable font, which has no cell size, pitch or height to show.
  if (e.dots_wide == 0) return text + ", scalable";
  return text + ", " + number(e.dots_wide) + "x" + number(e.dots_high) + " dots, pitch " +
         millimetres(e.advance) + ", height " + millimetres(e.height);
}
std::string words(const PitchSet& e) {
  char text[96];
  // per_100_inches counts characters in 100 inches, so 1200 prints as 12.00 per inch.
  std::snprintf(text, sizeof text, "%s character pitch: %.2f per inch (", set_name(e.set).c_str(),
                e.per_100_inches / 100.0);
  return text + millimetres(e.advance) + ")";
}
std::string words(const HeightSet& e) {
  return set_name(e.set) + " character size: " + number(e.units) + " units (" +
         millimetres(e.height) + ")";
}
std::string words(const Scaled& e) {
  return set_name(e.set) + " characters scaled to " + number(e.height_percent) + "% high and " +
         number(e.width_percent) + "% wide (pitch " + millimetres(e.advance) + ", height " +
         millimetres(e.height) + ")";
}
std::string words(const SizeUnitSet& e) {
  return e.unit == SizeUnit::INCH_720 ? "size unit: 1/720 inch" : "size unit: 0.01 mm";
}
std::string words(const Moved& e) {
  return "move to " + at(e.to);
}
std::string words(const Marked& e) {
  return "mark point " + at(e.at);
}
std::string words(const Drawn& e) {
  return (e.box ? "box from " : "line from ") + at(e.from) + " to " + at(e.to);
}
std::string words(const FormatSet& e) {
  return std::string("page format: ") + (e.format.paper == Paper::A4 ? "A4" : "B4") +
         (e.format.landscape ? " landscape" : " portrait");
}
std::string words(const PositionUnits& e) {
  return e.size_units ? "positions in size units" : "positions in character cells";
}
std::string words(const ModeChanged& e) {
  return (e.set ? "set mode " : "reset mode ") + e.mode;
}
std::string words(const AttributesSet& e) {
  std::string text;
  for (const Attribute attribute : e.changes) {
    if (!text.empty()) text += ", ";
    text += attribute_name(attribute);
  }
  return text;
}
std::string words(const CopiesSet& e) {
  return "copies: " + number(e.copies);
}

}  // namespace

std::string hex(std::string_view bytes, std::size_t limit) {
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // Stops once limit bytes are written and marks the cut, so limit 2 on 1B 5B 41 gives "1B 5B
    // ...".
    if (i == limit) return text + " ...";
    char cell[4];
    // cell holds two hex digits and the terminator; the cast to unsigned char keeps bytes 80 to FF
    // from printing as sign-extended values.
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
      // CONTROL covers 00 to 1F and 7F, so any byte from 20 up here is DEL.
      return c < 0x20 ? control_names[c] : "DEL";
    }
    case CommandKind::C1_CONTROL:
      return c1_names[static_cast<unsigned char>(command.bytes[0]) - 0x80];
    case CommandKind::ESCAPE: {
      std::string form = "ESC";
      // Intermediates are spaced apart, so intermediate "(" with final "B" reads "ESC ( B".
      for (char c : command.intermediates) form += std::string(" ") + c;
      return form + " " + static_cast<char>(command.final_byte);
    }
    case CommandKind::CSI:
      // Parameters, intermediates and the final byte run together, so parameter "2" with final "J"
      // reads "CSI 2J".
      return "CSI " + std::string(command.params) + std::string(command.intermediates) +
             static_cast<char>(command.final_byte);
    case CommandKind::DCS:
      return "DCS " + std::string(command.params) + " ST";
    case CommandKind::MALFORMED:
      break;
  }
  // MALFORMED has no parts to name, so its raw bytes are shown in hex.
  return hex(command.bytes);
}

std::string reason(const Refused& refused) {
  switch (refused.why) {
    case Refusal::INCOMPLETE:
      return "incomplete sequence";
    case Refusal::EIGHT_BIT_CONTROL:
      return "8-bit control code";
    case Refusal::EIGHT_BIT_SEQUENCE:
      return "8-bit control sequence";
    case Refusal::EIGHT_BIT_STRING:
      return "8-bit device control string";
    case Refusal::OUTSIDE_JOB:
      return "outside a job";
    case Refusal::CONTROL_CODE:
      return "control code";
    case Refusal::ESCAPE_SEQUENCE:
      return "escape sequence";
    case Refusal::CONTROL_SEQUENCE:
      return "control sequence";
    case Refusal::DEVICE_CONTROL_STRING:
      return "device control string";
    case Refusal::SIZE_WITHOUT_FONT:
      return "character size for " + set_name(refused.set) + ", which has no font";
    case Refusal::LINE_WITHOUT_MARK:
      return "line with no marked point";
    case Refusal::BOX_WITHOUT_MARK:
      return "box with no marked point";
    case Refusal::UNKNOWN_CHARACTER_SET:
      return "font of an unknown character set";
  }
  return "";
}

std::string meaning(const Effect& effect) {
  // The generic lambda picks the words overload from each alternative's static type, so a missing
  // overload fails to compile.
  return std::visit([](const auto& e) { return words(e); }, effect);
}

std::string listing_line(const Command& command, const Effect& effect) {
  char offset[24];
  // The offset is right-aligned in eight columns and followed by two spaces.
  std::snprintf(offset, sizeof offset, "%8zu  ", command.offset);
  std::string form;
  std::string text = meaning(effect);
  // A command with no bytes has nothing to show, so its form column reads "(end)".
  if (command.bytes.empty()) {
    form = "(end)";
  } else if (!known(effect)) {
    form = hex(command.bytes);
    text = "unknown: " + text;
    // For a refused escape, CSI, DCS or control byte, the parsed form follows the reason, so the
    // line shows both the bytes and how they were read; text and malformed commands get only the
    // hex.
    if (command.kind != CommandKind::MALFORMED && command.kind != CommandKind::TEXT) {
      // Two appends: GCC 12 at -O3 warns falsely (-Wrestrict) on " " + a temporary string.
      text += ' ';
      text += command_form(command);
    }
  } else {
    form = command_form(command);
  }
  if (form.size() < form_width) form.resize(form_width, ' ');
  return offset + form + " " + text;
}

}  // namespace model
