// The footer's title in the form the printer gets, and the title cut to fit a page's footer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/kanji.h"
#include "lips/stream.h"

namespace page {

// What a footer writes for its title: the first `size` bytes of its printer form with the
// shift codes among them, then SI when they end inside a kanji run, then "..." when the title
// was cut.
struct TitleFit {
  std::size_t size = 0;         // bytes of the title's text kept, from its start
  std::size_t shift_count = 0;  // shift codes kept, from the first
  bool close_kanji = false;     // SI follows the kept text
  bool cut = false;             // "..." follows
  int32_t width = 0;            // half-width columns of all of it
};

class FooterTitle {
 public:
  FooterTitle() = default;
  // The printer's form of `title` in a job in `code`: JIS escapes become the printer's shift
  // codes (a run left open is closed, a shift code replaces one right before it), control
  // bytes are shown in caret notation and characters with no printable form as geta marks.
  FooterTitle(std::string_view title, encoding::KanjiCode code);

  int32_t width() const { return width_; }  // half-width columns
  // The whole form, shift codes in place.
  std::string bytes() const;

  // The title in a footer that leaves it `room` columns: whole when it fits, else the longest
  // start of whole characters that leaves 3 columns for "...", without the shift codes after it.
  TitleFit fit(int32_t room) const;
  // Writes what `fit` kept: its text, its shift codes and the closing SI ("..." is the caller's).
  void write(lips::PrinterStream& out, const TitleFit& fit) const;

 private:
  struct Shift {
    std::size_t at;  // offset in text_ that the shift code goes before
    lips::CharSet set;
  };
  // Records a shift code of the title, replacing one that no character follows yet.
  void put_shift(lips::CharSet set);
  // Ends a character of `width` columns at the end of text_.
  void end_character(int32_t width, bool kanji);

  struct CharacterEnd {
    std::size_t offset;       // just past the character's bytes in text_
    std::size_t shift_count;  // shift codes before it
    int32_t width;            // half-width columns from the title's start to here
    bool kanji;               // the character stands in a JIS kanji run
  };

  std::string text_;
  std::vector<Shift> shifts_;
  std::vector<CharacterEnd> ends_;  // one for each character, in order
  bool shift_pending_ = false;      // the last shift code has no character after it yet
  int32_t width_ = 0;
};

}  // namespace page
