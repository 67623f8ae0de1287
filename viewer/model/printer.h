// A model of the page printer that a FolioSet job is written for: it takes the commands of a
// printer stream one at a time, keeps the printer's state (job, kanji code, fonts of the
// character sets G0 to G3 and the set in use, position, marked point, attributes, page format)
// and composes sheets of placed text, lines and boxes. It says for every command what it
// means, or that it does not know it. All lengths and positions are in 0.01 mm.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/kanji_table.h"
#include "model/length.h"
#include "model/parser.h"

namespace model {

inline constexpr int units_per_inch = 2540;  // 0.01 mm

struct Point {
  Length y;  // 0.01 mm, downward
  Length x;  // 0.01 mm, rightward
  friend bool operator==(const Point&, const Point&) = default;
};

enum class Paper { A4, B4 };

struct PageFormat {
  Paper paper = Paper::A4;
  bool landscape = false;
  int width() const;   // 0.01 mm
  int height() const;  // 0.01 mm
  friend bool operator==(const PageFormat&, const PageFormat&) = default;
};

// What a font draws: which character set its codes address.
enum class Repertoire { ASCII, KANA, KANJI };

struct Font {
  std::string name;
  Repertoire repertoire = Repertoire::ASCII;
  Length cell_width = 127;  // 0.01 mm, one half-width cell at 100 %
  Length height = 254;      // 0.01 mm, character height at 100 %
  int width_percent = 100;
  int height_percent = 100;

  Length pitch() const;  // 0.01 mm, the advance of one half-width cell
  Length size() const;   // 0.01 mm, the character height
};

// Characters placed side by side on the fixed pitch grid, all from one font and all of one
// width, so that a run can be cut between any two of its characters.
struct TextRun {
  Point origin;  // start of the baseline of the first character
  Repertoire repertoire = Repertoire::ASCII;
  Length pitch;        // 0.01 mm per half-width cell
  Length height;       // 0.01 mm
  int cells = 0;       // half-width cells covered: one per ASCII or kana character, two per kanji
  int characters = 0;  // code points in text, each cells / characters cells wide
  bool bold = false;
  bool underline = false;
  std::string text;  // UTF-8
  Length end_x() const { return origin.x + pitch * cells; }
};

struct Segment {
  Point from, to;
};

struct Box {
  Point corner, opposite;
};

struct Sheet {
  int number = 0;  // 1 for the first sheet of the stream
  int job = 0;     // 1 for the first job of the stream
  PageFormat format;
  std::vector<TextRun> texts;
  std::vector<Segment> lines;
  std::vector<Box> boxes;
  bool blank() const { return texts.empty() && lines.empty() && boxes.empty(); }
};

// What the printer made of one command.
struct Note {
  bool known = true;
  std::string meaning;
};

class Printer {
 public:
  Note execute(const Command& command);
  // The end of the stream. A sheet that holds marks but was never ejected comes out; the note
  // says what happened, or is empty when nothing was pending.
  Note finish();

  const std::vector<Sheet>& sheets() const { return sheets_; }
  std::vector<Sheet> take_sheets() { return std::move(sheets_); }
  int jobs() const { return job_; }
  // The kanji code of the text that follows, which tells the parser which bytes are C1 controls.
  KanjiMode kanji_mode() const { return s_.kanji_mode; }

 private:
  struct Glyph;
  void start_job();
  std::string eject();
  Note text(std::string_view bytes);
  Note control(unsigned char byte);
  Note escape(const Command& command);
  Note csi(const Command& command);
  Note dcs(const Command& command);
  Note font_size(const Command& command);
  Note assign_font(std::string_view text);
  Note invoke(int set);
  std::string set_description(int set) const;
  const Font& font_of(int set) const;
  std::vector<Glyph> decode(std::string_view bytes);

  // What a job start resets.
  struct State {
    bool in_job = false;
    int level = 2;         // LIPS II or III
    int resolution = 240;  // dots per inch of the bitmap fonts
    KanjiMode kanji_mode = KanjiMode::JIS;
    std::array<std::optional<Font>, 4> sets;
    int invoked = 0;  // the set that the left half (bytes 21-7E) shows
    Length size_unit = Length::ratio(units_per_inch, 720);  // 0.01 mm per unit of CSI n C
    Point position;
    std::optional<Point> mark;
    bool bold = false;
    bool underline = false;
    PageFormat format;
    Sheet sheet;  // the sheet being composed
  };

  KanjiTable kanji_;
  State s_;
  int job_ = 0;
  std::vector<Sheet> sheets_;
  int sheet_count_ = 0;
};

// A command that the printer did not know.
struct Unknown {
  std::size_t offset = 0;
  std::string_view bytes;
  std::string reason;
};

struct Interpretation {
  std::vector<Sheet> sheets;
  std::vector<Unknown> unknowns;
  int jobs = 0;
};

// Is told every command with what the printer made of it; at the end of the stream it is
// told once more with an empty command at the stream's end when that did something.
using CommandObserver = std::function<void(const Command&, const Note&)>;

// Runs a whole stream through a fresh printer.
Interpretation interpret(std::string_view stream, const CommandObserver& observe = nullptr);

}  // namespace model
