// A model of the page printer that a FolioSet job is written for: it takes the commands of a
// printer stream one at a time, keeps the printer's state (job, kanji code, fonts of the
// character sets G0 to G3 and the set in use, position, marked point, attributes, page format)
// and composes sheets of placed text, lines and boxes. It returns for every command what it
// did (effect.h), or why it did not take it. All lengths and positions are in 0.01 mm.
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/effect.h"
#include "model/kanji_table.h"
#include "model/length.h"
#include "model/parser.h"
#include "model/sheet.h"

namespace model {

struct Font {
  std::string name;
  Repertoire repertoire = Repertoire::ASCII;
  Length cell_width = 127;  // 0.01 mm, one half-width cell at 100 %
  Length height = 254;      // 0.01 mm, character height at 100 %
  int width_percent = 100;
  int height_percent = 100;

  int cells() const;       // half-width cells a character takes: two in a kanji font
  Length pitch() const;    // 0.01 mm, the advance of one half-width cell
  Length advance() const;  // 0.01 mm, the advance of one character: two cells for a kanji
  Length size() const;     // 0.01 mm, the character height
};

class Printer {
 public:
  Effect execute(const Command& command);
  // The end of the stream. A sheet that holds marks but was never ejected comes out; nothing
  // when no job was open.
  std::optional<Effect> finish();

  const std::vector<Sheet>& sheets() const { return sheets_; }
  std::vector<Sheet> take_sheets() { return std::move(sheets_); }
  int jobs() const { return job_; }
  // The kanji code of the text that follows, which tells the parser which bytes are C1 controls.
  KanjiMode kanji_mode() const { return s_.kanji_mode; }

 private:
  struct Glyph;
  struct Args;
  struct Handler;
  static const Handler* handler_for(CommandKind kind, std::string_view intermediates,
                                    unsigned char final_byte);

  // The handlers of the commands the printer knows, one a row of the table in handler_for.
  Effect shift_in(const Args& args);
  Effect shift_out(const Args& args);
  Effect form_feed(const Args& args);
  Effect carriage_return(const Args& args);
  Effect line_feed(const Args& args);
  Effect start_job(const Args& args);
  Effect shift_jis(const Args& args);
  Effect initialise(const Args& args);
  Effect locking_shift_2(const Args& args);
  Effect pitch(const Args& args);
  Effect height(const Args& args);
  Effect scale(const Args& args);
  Effect size_unit(const Args& args);
  Effect move(const Args& args);
  Effect mark(const Args& args);
  Effect draw(const Args& args);
  Effect page_format(const Args& args);
  Effect set_mode(const Args& args);
  Effect reset_mode(const Args& args);
  Effect attributes(const Args& args);
  Effect copies(const Args& args);
  Effect assign_font(const Args& args);
  Effect job_control(const Args& args);

  Effect text(std::string_view bytes);
  Effect invoke(int set);
  Effect mode(const Args& args, bool set);
  int eject();
  std::optional<int> eject_marked();
  Font* font_in_use();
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

// A command that the printer did not take.
struct Unknown {
  std::size_t offset = 0;
  std::string_view bytes;
  Refused refused;
};

struct Interpretation {
  std::vector<Sheet> sheets;
  std::vector<Unknown> unknowns;
  int jobs = 0;
};

// Is told every command with what it did; at the end of the stream it is told once more, with
// an empty command at the stream's end, when a job was still open.
using CommandObserver = std::function<void(const Command&, const Effect&)>;

// Runs a whole stream through a fresh printer.
Interpretation interpret(std::string_view stream, const CommandObserver& observe = nullptr);

}  // namespace model
