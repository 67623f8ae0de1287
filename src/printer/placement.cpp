#include "printer/placement.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace printer {
namespace {

constexpr int32_t kDateInset = 200;    // 0.01 mm from the frame's left edge to the date
constexpr int32_t kFooterInset = 200;  // 0.01 mm from the footer's end to the frame's right edge

bool small_font(const job::JobSettings& settings) {
  return settings.font_size == job::FontSize::SMALL;
}

int32_t column_of(const job::JobSettings& settings, int32_t page) {
  return (page - 1) % settings.columns;
}

// The character set that the shift codes of a line leave invoked (SI: G0, SO: G1, ESC n: G2),
// or `current` when it holds none.
int invoked_after(const text::LineBuffer& line, int current) {
  std::size_t end = line.length;
  while (end > 0) {
    const unsigned char* found = nullptr;
    for (const int code : {SI, SO, ESC}) {
      const void* at = memrchr(line.bytes, code, end);
      if (at != nullptr && (found == nullptr || at > found)) {
        found = static_cast<const unsigned char*>(at);
      }
    }
    if (found == nullptr) break;
    if (*found == SI) return 0;
    if (*found == SO) return 1;
    const std::size_t at = static_cast<std::size_t>(found - line.bytes);
    if (at + 1 < line.length && line.bytes[at + 1] == 'n') return 2;
    end = at;  // any other escape shifts nothing
  }
  return current;
}

}  // namespace

bool page_in_range(const job::JobSettings& settings, int32_t page) {
  const int64_t sheet = (int64_t{page} + settings.columns - 1) / settings.columns;
  return sheet >= settings.start_page && sheet <= settings.end_page;
}

void place_line(job::Job& job, int32_t line_index, int32_t page) {
  const PageGeometry& g = job.geometry;
  const int32_t baseline_offset = small_font(job.settings) ? 300 : 500;
  const int32_t y = g.line_pitch * line_index + g.top_margin + baseline_offset;
  const int32_t x = g.column_origin[column_of(job.settings, page)] + kTextIndent;
  job.out.move_to(y, x);
  job.out.put_bytes(job.line_buffer.bytes, job.line_buffer.length);
  // Text may shift to another character set; dump rows and headers hold no control bytes.
  if (job.line_buffer.may_shift && !job.settings.dump_mode) {
    job.invoked_set = invoked_after(job.line_buffer, job.invoked_set);
  }
}

void draw_footer(job::Job& job, int32_t page) {
  const job::JobSettings& settings = job.settings;
  const PageGeometry& g = job.geometry;
  PrinterStream& out = job.out;
  const int32_t origin = g.column_origin[column_of(settings, page)];

  char page_text[32];
  const int page_length = std::snprintf(page_text, sizeof page_text, "Page %d of ", page);
  // The title is written whole, however long; its right end keeps its place.
  const int64_t footer_width = int64_t{page_length} + settings.title_width;

  out.draw_box(origin, g.top_margin, origin + g.frame_width, g.top_margin + g.frame_height);
  const int32_t footer_offset = small_font(settings) ? 300 : 400;
  const int32_t yf = g.top_margin + g.frame_height + footer_offset;
  out.move_to(yf, origin + kDateInset);
  // Text that ended in a kanji or kana run left another set invoked: the date and footer are
  // written in the alphanumeric set, and the text's set is invoked again after them.
  const int text_set = job.invoked_set;
  if (text_set != 0) out.invoke_g0();
  out.put_string(settings.date_stamp);
  out.put_csi("4m");
  out.put_csi("?25h");
  out.put_csi("1m");
  const int64_t x = int64_t{origin} + g.frame_width - settings.char_pitch * footer_width -
                    kFooterInset;
  out.move_to(yf, static_cast<int32_t>(std::max<int64_t>(x, INT32_MIN)));
  out.put_string(std::string_view(page_text, static_cast<std::size_t>(page_length)));
  out.put_string(settings.title);
  out.put_csi("?25l");
  out.put_csi("2m");
  out.put_csi("24m");
  if (text_set == 1) out.invoke_g1();
  if (text_set == 2) out.invoke_g2();
}

void finish_sheet(job::Job& job) {
  const job::JobSettings& settings = job.settings;
  PrinterStream& out = job.out;
  if (settings.paper == job::PaperSize::A4 && settings.landscape) {
    // A downward triangle above the frames, its tip in the middle of the sheet.
    const int32_t t = job.geometry.top_margin;
    out.draw_segment(14270, t - 200, 14470, t - 200);
    out.draw_segment(14470, t - 200, 14370, t - 100);
    out.draw_segment(14270, t - 200, 14370, t - 100);
  } else {
    // A right-pointing triangle left of the first frame.
    const int32_t x = job.geometry.column_origin[0] - 200;
    const int32_t y = settings.paper == job::PaperSize::A4 ? 13550 : 11550;
    out.draw_segment(x, y, x, y + 200);
    out.draw_segment(x, y, x + 100, y + 100);
    out.draw_segment(x, y + 200, x + 100, y + 100);
  }
  out.form_feed();
}

void finish_page(job::Job& job, int32_t page) {
  if (!page_in_range(job.settings, page)) return;
  draw_footer(job, page);
  if (page % job.settings.columns == 0) finish_sheet(job);
}

}  // namespace printer
