#include "page/page_writer.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace page {
namespace {

constexpr int32_t kDateInset = 200;    // 0.01 mm from the frame's left edge to the date
constexpr int32_t kFooterInset = 200;  // 0.01 mm from the footer's end to the frame's right edge
constexpr int32_t kDateColumns = 24;   // the date stamp without its line feed
constexpr int32_t kFooterGap = 2;      // columns kept free between the date and the footer

}  // namespace

PageWriter::PageWriter(lips::PrinterStream& out, const PageSetup& setup)
    : out_(out),
      setup_(setup),
      geometry_(page_geometry(setup.layout, setup.font)),
      title_(setup.title, setup.code) {}

int64_t PageWriter::sheet_of(int32_t page) const {
  const int32_t pages_per_sheet = setup_.layout.pages_per_sheet;
  return (int64_t{page} + pages_per_sheet - 1) / pages_per_sheet;
}

bool PageWriter::page_in_range(int32_t page) const {
  const int64_t sheet = sheet_of(page);
  return sheet >= setup_.first_sheet && sheet <= setup_.last_sheet;
}

bool PageWriter::past_range(int32_t page) {
  if (sheet_of(page) > setup_.last_sheet) range_ended_ = true;
  return range_ended_;
}

int32_t PageWriter::frame_left(int32_t page) const {
  return geometry_.column_origin[(page - 1) % setup_.layout.pages_per_sheet];
}

void PageWriter::place_line(const LineBuffer& line, int32_t line_index, int32_t page) {
  const PageGeometry& g = geometry_;
  const int32_t y = g.line_pitch * line_index + g.top_margin + g.baseline_offset;
  if (page != placed_page_) {
    placed_page_ = page;
    placed_frame_left_ = frame_left(page);
  }
  out_.move_to(y, placed_frame_left_ + kTextIndent);
  std::size_t at = 0;
  for (std::size_t k = 0; k < line.shift_count; ++k) {
    const LineBuffer::Shift& shift = line.shifts[k];
    out_.put_bytes(line.bytes + at, shift.at - at);
    out_.put_shift(shift.set);
    at = shift.at;
  }
  out_.put_bytes(line.bytes + at, line.length - at);
}

void PageWriter::draw_footer(int32_t page) {
  const PageGeometry& g = geometry_;
  const int32_t origin = frame_left(page);

  char page_text[32];
  const int page_length = std::snprintf(page_text, sizeof page_text, "Page %d of ", page);
  // The footer ends at a fixed place; the title is cut so that it starts clear of the date.
  const int32_t room = (g.frame_width - kDateInset - kFooterInset) / g.char_pitch - kDateColumns -
                       kFooterGap - page_length;
  const TitleFit title = title_.fit(room);
  const int64_t footer_width = int64_t{page_length} + title.width;

  out_.draw_box(origin, g.top_margin, origin + g.frame_width, g.top_margin + g.frame_height);
  const int32_t yf = g.top_margin + g.frame_height + g.footer_offset;
  out_.move_to(yf, origin + kDateInset);
  // Text that ended in a kanji or kana run left another set invoked: the date and footer are
  // written in the alphanumeric set, and the text's set is invoked again after them.
  const lips::CharSet text_set = out_.invoked();
  out_.invoke(lips::CharSet::G0);
  out_.put_string(setup_.date_stamp);
  out_.put_csi("4m");
  out_.put_csi("?25h");
  out_.put_csi("1m");
  const int64_t x = int64_t{origin} + g.frame_width - g.char_pitch * footer_width - kFooterInset;
  out_.move_to(yf, static_cast<int32_t>(std::max<int64_t>(x, INT32_MIN)));
  out_.put_string(std::string_view(page_text, static_cast<std::size_t>(page_length)));
  title_.write(out_, title);
  if (title.cut) out_.put_string("...");
  out_.put_csi("?25l");
  out_.put_csi("2m");
  out_.put_csi("24m");
  out_.invoke(text_set);
}

void PageWriter::finish_sheet() {
  for (const Segment& side : geometry_.sheet_mark.sides) {
    out_.draw_segment(side.x1, side.y1, side.x2, side.y2);
  }
  out_.form_feed();
  ++sheets_finished_;
  if (setup_.sheets != nullptr) setup_.sheets->sheet_finished(sheets_finished_);
}

void PageWriter::finish_page(int32_t page) {
  if (!page_in_range(page)) return;
  draw_footer(page);
  if (page % setup_.layout.pages_per_sheet == 0) finish_sheet();
}

void PageWriter::finish_last_page(int32_t page, bool has_lines) {
  const int32_t pages_per_sheet = setup_.layout.pages_per_sheet;
  if (has_lines) {
    // A partly filled last page ends its sheet, whatever column it stands in.
    if (page_in_range(page)) {
      draw_footer(page);
      finish_sheet();
    }
    return;
  }
  // An empty current page: finish the sheet only when earlier pages of it are still open.
  if (pages_per_sheet == 1 || page % pages_per_sheet == 1) return;
  if (page_in_range(page)) finish_sheet();
}

}  // namespace page
