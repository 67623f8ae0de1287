#include "job/settings.h"

namespace job {

void normalise_settings(JobSettings& settings) {
  if (settings.start_page > settings.end_page) settings.end_page = settings.start_page;
  if (settings.dump_mode) {
    settings.line_numbers = false;
    settings.paper = page::Paper::A4;
    settings.landscape = true;
    settings.font_size = lips::FontSize::MEDIUM;
    if (settings.columns != 2 && settings.columns != 3) settings.columns = 2;
    // Only the two-page dump has a kanji column, and it reads SJIS or EUC.
    if (settings.kanji_code == encoding::KanjiCode::JIS && settings.columns == 2) {
      settings.kanji_code = encoding::KanjiCode::EUC;
    }
  }
}

}  // namespace job
