#include "job/settings.h"

namespace job {

void normalise_settings(JobSettings& settings) {
  if (settings.first_sheet > settings.last_sheet) settings.last_sheet = settings.first_sheet;
  if (settings.dump_mode) {
    settings.line_numbers = false;
    settings.paper = page::Paper::A4;
    settings.landscape = true;
    settings.font_size = lips::FontSize::MEDIUM;
    if (settings.pages_per_sheet != 2 && settings.pages_per_sheet != 3)
      settings.pages_per_sheet = 2;
    // Only the two-page dump has a kanji column; it reads SJIS, EUC or UTF-8, and JIS as EUC.
    if (settings.kanji_code == encoding::KanjiCode::JIS && settings.pages_per_sheet == 2) {
      settings.kanji_code = encoding::KanjiCode::EUC;
    }
  }
}

}  // namespace job
