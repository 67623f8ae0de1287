// What one command did to the printer, as data: the printer model returns an effect for every
// command, and the listing (listing.h) puts it into words. Lengths are in 0.01 mm; a set is 0
// to 3 for G0 to G3.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "model/kanji_code.h"
#include "model/sheet.h"

namespace model {

// Why the printer did not take a command.
enum class Refusal {
  INCOMPLETE,          // bytes that begin a sequence but do not complete it
  EIGHT_BIT_CONTROL,   // a byte 80-9F outside any character
  EIGHT_BIT_SEQUENCE,  // a control sequence begun by 9B
  EIGHT_BIT_STRING,    // a device control string begun by 90 or ended by 9C
  OUTSIDE_JOB,         // anything but a job start before the first job or after one ends
  // A command of each kind that the printer does not know, or not with its parameters.
  CONTROL_CODE,
  ESCAPE_SEQUENCE,
  CONTROL_SEQUENCE,
  DEVICE_CONTROL_STRING,
  SIZE_WITHOUT_FONT,      // a character size for the set in use, which has no font
  LINE_WITHOUT_MARK,      // a line before any point was marked
  BOX_WITHOUT_MARK,       // a box before any point was marked
  UNKNOWN_CHARACTER_SET,  // a font whose name ends in no character set the printer has
};

struct Refused {
  Refusal why;
  int set = 0;  // SIZE_WITHOUT_FONT: the set in use
};

struct Printed {
  std::string text;   // UTF-8, substitutes included
  int undefined = 0;  // codes that no character stands for
};
struct Invoked {
  int set;
  std::optional<Repertoire> font;  // of the set's font, if it has one
};
struct FormFed {
  int sheet;  // the sheet ejected
};
struct CarriageReturned {};
struct LineFed {
  Length y;  // 0.01 mm, the new position
};
struct JobStarted {
  int job;
  bool previous_open;          // the job before was not ended
  std::optional<int> ejected;  // the sheet the previous job left with marks
};
struct JobEnded {
  int job;
  std::optional<int> ejected;  // the sheet it left with marks
};
struct StreamEnded {
  int job;  // the job still open
  std::optional<int> ejected;
};
struct ModeEntered {
  int level;       // LIPS II or III
  int resolution;  // dots per inch of the bitmap fonts
  KanjiMode code;
};
struct KanjiCodeChanged {
  KanjiMode code;
};
struct Initialised {};
struct FontAssigned {
  int set;
  std::string name;
  Repertoire repertoire;
  int dots_wide = 0, dots_high = 0;  // a bitmap font's cell; 0 for a scalable font
  Length advance;                    // 0.01 mm, one character (a kanji two cells)
  Length height;                     // 0.01 mm
};
struct PitchSet {
  int set;
  int per_100_inches;  // characters (full-width in a kanji font)
  Length advance;      // 0.01 mm, one character
};
struct HeightSet {
  int set;
  int units;      // of the size unit
  Length height;  // 0.01 mm
};
struct Scaled {
  int set;
  int height_percent, width_percent;
  Length advance;  // 0.01 mm, one character
  Length height;   // 0.01 mm
};
enum class SizeUnit { INCH_720, HUNDREDTH_MM };
struct SizeUnitSet {
  SizeUnit unit;
};
struct Moved {
  Point to;
};
struct Marked {
  Point at;
};
struct Drawn {
  bool box;  // a box with the two corners, else a line between the two points
  Point from, to;
};
struct FormatSet {
  PageFormat format;
};
struct PositionUnits {
  bool size_units;  // positions count size units, not character cells
};
// A mode that changes nothing on the sheet.
struct ModeChanged {
  std::string mode;  // its parameter, "?25"
  bool set;
};
enum class Attribute { OFF, BOLD, NORMAL_WEIGHT, UNDERLINE, NO_UNDERLINE };
struct AttributesSet {
  std::vector<Attribute> changes;  // in the order given
};
struct CopiesSet {
  int copies;
};

using Effect =
    std::variant<Refused, Printed, Invoked, FormFed, CarriageReturned, LineFed, JobStarted,
                 JobEnded, StreamEnded, ModeEntered, KanjiCodeChanged, Initialised, FontAssigned,
                 PitchSet, HeightSet, Scaled, SizeUnitSet, Moved, Marked, Drawn, FormatSet,
                 PositionUnits, ModeChanged, AttributesSet, CopiesSet>;

inline bool known(const Effect& effect) {
  return !std::holds_alternative<Refused>(effect);
}

}  // namespace model
