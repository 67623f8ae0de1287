#include "page/footer_title.h"

#include <algorithm>

#include "encoding/title.h"

namespace page {
namespace {

// The printer's shift codes: ESC n invokes the kanji set, SI the alphanumeric set.
constexpr std::string_view kKanjiIn = "\x1bn";
constexpr std::string_view kKanjiOut = "\x0f";
// The JIS geta mark outside a kanji run: the kanji set invoked for the mark alone.
constexpr std::string_view kJisGetaOutside = "\x1bn\x22\x2e\x0f";
constexpr int32_t kEllipsisWidth = 3;  // "..."

}  // namespace

void FooterTitle::put_shift(std::string_view code) {
  if (shift_start_ != std::string::npos) form_.resize(shift_start_);
  shift_start_ = form_.size();
  form_ += code;
}

FooterTitle::FooterTitle(std::string_view title, encoding::KanjiCode code) {
  using encoding::TitlePiece;
  const encoding::GetaMark geta = encoding::geta_mark(code);
  bool kanji = false;
  for (std::size_t i = 0; i < title.size();) {
    const encoding::TitleUnit unit = encoding::read_title_unit(title, i, code, kanji);
    switch (unit.piece) {
      case TitlePiece::KANJI_IN:
        put_shift(kKanjiIn);
        kanji = true;
        break;
      case TitlePiece::KANJI_OUT:
        put_shift(kKanjiOut);
        kanji = false;
        break;
      case TitlePiece::CARET:
        form_ += '^';
        form_ += static_cast<char>(title[i] ^ 0x40);
        break;
      case TitlePiece::GETA:
        if (code == encoding::KanjiCode::JIS && !kanji) {
          form_ += kJisGetaOutside;
        } else {
          form_.append(reinterpret_cast<const char*>(geta.bytes), sizeof geta.bytes);
        }
        break;
      case TitlePiece::CHARACTER:
        form_.append(title.substr(i, static_cast<std::size_t>(unit.size)));
        break;
    }
    if (unit.width > 0) {
      width_ += unit.width;
      ends_.push_back({form_.size(), width_, kanji});
      shift_start_ = std::string::npos;
    }
    i += static_cast<std::size_t>(unit.size);
  }
  if (kanji) put_shift(kKanjiOut);
}

TitleFit FooterTitle::fit(int32_t room) const {
  if (width_ <= room) return {form_, false, false, width_};
  // Character ends grow strictly in width: the first one past the limit follows the last kept.
  const auto past =
      std::upper_bound(ends_.begin(), ends_.end(), room - kEllipsisWidth,
                       [](int32_t limit, const CharacterEnd& end) { return limit < end.width; });
  if (past == ends_.begin()) return {{}, false, true, kEllipsisWidth};
  const CharacterEnd& last = *(past - 1);
  return {std::string_view(form_).substr(0, last.offset), last.kanji, true,
          last.width + kEllipsisWidth};
}

}  // namespace page
