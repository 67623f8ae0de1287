// The footer's title in the form the printer gets, and the title cut to fit a page's footer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "encoding/kanji.h"

namespace page {

// What a footer writes for its title: `kept`, then SI when `kept` ends inside a kanji run, then
// "..." when the title was cut.
struct TitleFit {
  std::string_view kept;     // bytes of the title's printer form, from its start
  bool close_kanji = false;  // SI follows `kept`
  bool cut = false;          // "..." follows
  int32_t width = 0;         // half-width columns of all of it
};

class FooterTitle {
 public:
  FooterTitle() = default;
  // The printer's form of `title` in a job in `code`: JIS escapes become the printer's shift
  // codes (a run left open is closed, a shift code replaces one right before it), control
  // bytes are shown in caret notation and pairs with no printable form as geta marks.
  FooterTitle(std::string_view title, encoding::KanjiCode code);

  std::string_view bytes() const { return form_; }
  int32_t width() const { return width_; }  // half-width columns

  // The title in a footer that leaves it `room` columns: whole when it fits, else the longest
  // start of whole characters that leaves 3 columns for "...", without the shift codes after it.
  TitleFit fit(int32_t room) const;

 private:
  // Appends a shift code, replacing one that ends the form.
  void put_shift(std::string_view code);

  struct CharacterEnd {
    std::size_t offset;  // just past the character's bytes in form_
    int32_t width;       // half-width columns from the title's start to here
    bool kanji;          // the character stands in a JIS kanji run
  };

  std::string form_;
  std::vector<CharacterEnd> ends_;               // one for each character, in order
  std::size_t shift_start_ = std::string::npos;  // where form_'s closing shift code starts
  int32_t width_ = 0;
};

}  // namespace page
