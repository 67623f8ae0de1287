/*
 * Builds a footer title's printer form once, then cuts it to any footer width. The constructor
 * walks the title unit by unit. It puts printable bytes in text_ and records each shift code apart
 * in shifts_, with the offset it goes before. Each character with a width gets an end entry
 * holding the running width. bytes joins text and shifts. fit binary-searches for the last
 * character end that leaves room for "...". write sends that start with its shifts.
 */
#include "page/footer_title.h"

#include <algorithm>

#include "encoding/title.h"

namespace page {
namespace {

constexpr int32_t kEllipsisWidth = 3;  // "..."

}  // namespace

void FooterTitle::put_shift(lips::CharSet set) {
  if (shift_pending_) {
    // A shift that no character follows yet is replaced, so two escapes in a row leave only the
    // second.
    shifts_.back().set = set;
  } else {
    shifts_.push_back({text_.size(), set});
  }
  shift_pending_ = true;
}

void FooterTitle::end_character(int32_t width, bool kanji) {
  width_ += width;
  ends_.push_back({text_.size(), shifts_.size(), width_, kanji});
  shift_pending_ = false;
}

FooterTitle::FooterTitle(std::string_view title, encoding::KanjiCode code) {
  using encoding::TitlePiece;
  const encoding::GetaMark geta = encoding::geta_mark(code);
  const auto geta_bytes = std::string_view(reinterpret_cast<const char*>(geta.bytes), 2);
  bool kanji = false;
  for (std::size_t i = 0; i < title.size();) {
    const encoding::TitleUnit unit = encoding::read_title_unit(title, i, code, kanji);
    switch (unit.piece) {
      case TitlePiece::KANJI_IN:
        put_shift(lips::CharSet::G2);
        kanji = true;
        break;
      case TitlePiece::KANJI_OUT:
        put_shift(lips::CharSet::G0);
        kanji = false;
        break;
      case TitlePiece::CARET:
        text_ += '^';
        // Caret notation flips bit 6: 0x01 shows as "^A", 0x7F as "^?".
        text_ += static_cast<char>(title[i] ^ 0x40);
        break;
      case TitlePiece::GETA:
        if (code == encoding::KanjiCode::JIS && !kanji) {
          // Outside a kanji run the mark is the kanji set's, invoked for it alone.
          shifts_.push_back({text_.size(), lips::CharSet::G2});
          text_ += geta_bytes;
          shifts_.push_back({text_.size(), lips::CharSet::G0});
        } else {
          text_ += geta_bytes;
        }
        break;
      case TitlePiece::CHARACTER:
        text_.append(title.substr(i, static_cast<std::size_t>(unit.size)));
        break;
    }
    // Units of width 0, such as escapes, get no end, so a cut falls only after a whole character.
    if (unit.width > 0) end_character(unit.width, kanji);
    i += static_cast<std::size_t>(unit.size);
  }
  if (kanji) put_shift(lips::CharSet::G0);
}

std::string FooterTitle::bytes() const {
  std::string form;
  std::size_t at = 0;
  for (const Shift& shift : shifts_) {
    form.append(text_, at, shift.at - at);
    form += lips::shift_code(shift.set);
    at = shift.at;
  }
  form.append(text_, at);
  return form;
}

TitleFit FooterTitle::fit(int32_t room) const {
  // Example: a title 20 wide in room 10 searches with limit 7; the kept start is the last end at 7
  // columns or less, its width plus 3.
  if (width_ <= room) return {text_.size(), shifts_.size(), false, false, width_};
  // Character ends grow strictly in width: the first one past the limit follows the last kept.
  const auto past =
      std::upper_bound(ends_.begin(), ends_.end(), room - kEllipsisWidth,
                       [](int32_t limit, const CharacterEnd& end) { return limit < end.width; });
  // Even the first character exceeds room minus 3, so only "..." is shown.
  if (past == ends_.begin()) return {0, 0, false, true, kEllipsisWidth};
  const CharacterEnd& last = *(past - 1);
  return {last.offset, last.shift_count, last.kanji, true, last.width + kEllipsisWidth};
}

void FooterTitle::write(lips::PrinterStream& out, const TitleFit& fit) const {
  std::size_t at = 0;
  for (std::size_t k = 0; k < fit.shift_count; ++k) {
    out.put_string(std::string_view(text_).substr(at, shifts_[k].at - at));
    out.put_shift(shifts_[k].set);
    at = shifts_[k].at;
  }
  out.put_string(std::string_view(text_).substr(at, fit.size - at));
  // invoke writes SI only when a kept shift left a set other than G0 in force.
  if (fit.close_kanji) out.invoke(lips::CharSet::G0);
}

}  // namespace page
