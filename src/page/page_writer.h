// The page writer: the only code that knows where lines, frames, footers and sheet marks go on
// a sheet, and which pages the page range prints.
// Text and dump pagination write through it.
#pragma once

#include <cstdint>
#include <string_view>

#include "encoding/kanji.h"
#include "lips/stream.h"
#include "page/footer_title.h"
#include "page/geometry.h"
#include "page/line_buffer.h"

namespace page {

// 0.01 mm from a frame's left edge to the start of its lines.
inline constexpr int32_t kTextIndent = 150;

// Told of each sheet the writer ends, so that a front end can count the sheets a job sends (the
// CUPS filter's page accounting). Sheets outside the page range are never ended.
class SheetObserver {
 public:
  // `sheets`: the sheets of this job ended so far, the one just ended included.
  virtual void sheet_finished(int32_t sheets) = 0;

 protected:
  ~SheetObserver() = default;
};

struct PageSetup {
  Layout layout;
  lips::FontSize font = lips::FontSize::MEDIUM;
  int32_t first_sheet = 1;      // first sheet printed, counted from 1
  int32_t last_sheet = 30000;   // last sheet printed, not below first_sheet
  std::string_view date_stamp;  // 24 characters and a line feed
  // The footer's title as the job names it; the writer makes its printer form from the text.
  std::string_view title;
  encoding::KanjiCode code = encoding::KanjiCode::SJIS;  // the code the printer reads
  // Told of each sheet ended, when set.
  SheetObserver* sheets = nullptr;
};

class PageWriter {
 public:
  // Starts a job's pages on a printer just set up, with the alphanumeric set invoked.
  PageWriter(lips::PrinterStream& out, const PageSetup& setup);

  const PageGeometry& geometry() const { return geometry_; }
  int32_t pages_per_sheet() const { return setup_.layout.pages_per_sheet; }

  // Whether logical page `page` (from 1) lies on a sheet of the page range.
  bool page_in_range(int32_t page) const;
  // Whether `page` starts a sheet past the page range's last: the job need read no further.
  // Once true, range_ended() says so.
  bool past_range(int32_t page);
  bool range_ended() const { return range_ended_; }
  // 0.01 mm, left edge of the frame of `page`.
  int32_t frame_left(int32_t page) const;

  // Writes every stored byte of `line` at line `line_index` of logical page `page`.
  void place_line(const LineBuffer& line, int32_t line_index, int32_t page);
  // A rule between two points, each given horizontal first.
  void draw_segment(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
    out_.draw_segment(x1, y1, x2, y2);
  }
  // Draws the frame of `page`, the date and the right-aligned "Page N of TITLE" under it, the
  // title cut short with "..." where the whole would reach the date.
  void draw_footer(int32_t page);
  // Draws the sheet mark and ejects the sheet.
  void finish_sheet();
  // The end of a full page: its footer when in range, and the sheet's end after its last column.
  void finish_page(int32_t page);
  // The end of the input: `page` is the page in progress, `has_lines` whether it holds any. A
  // page with lines is closed and ends its sheet; an empty one ends a sheet whose earlier pages
  // are still open.
  void finish_last_page(int32_t page, bool has_lines);

 private:
  // The sheet, counted from 1, that logical page `page` stands on.
  int64_t sheet_of(int32_t page) const;

  lips::PrinterStream& out_;
  PageSetup setup_;
  PageGeometry geometry_;
  FooterTitle title_;
  bool range_ended_ = false;
  int32_t sheets_finished_ = 0;
  // The frame_left of the page placed last: every line of a page asks for it.
  int32_t placed_page_ = 0;
  int32_t placed_frame_left_ = 0;
};

}  // namespace page
