#include "dump/dump_page.h"

#include <cstdio>

#include "dump/dump_line.h"
#include "printer/placement.h"

namespace dump {
namespace {

constexpr int32_t kFirstRowLine = 2;
constexpr int32_t kEndLine = 66;  // one past the last row line: 64 rows a page

constexpr char kHexLabels[] = "+0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F";
constexpr char kAsciiLabel[] = "[    ASCII     ]";

struct DumpLayout {
  uint32_t address_wrap;
  int rule_count;
  int32_t rules[3];      // vertical rules at these character positions
  int32_t right_inset;   // horizontal rules end this many characters short of the frame
};

constexpr DumpLayout kLayout3 = {1u << 16, 2, {5, 54, 0}, 1};
constexpr DumpLayout kLayout2 = {1u << 24, 3, {8, 57, 75}, 14};

const DumpLayout& layout_of(const job::Job& job) {
  return job.settings.columns == 3 ? kLayout3 : kLayout2;
}

// Replaces line_buffer with the row's address field: "%04X  " or " %06X  ".
void write_address(job::Job& job, uint32_t address) {
  constexpr char digits[] = "0123456789ABCDEF";
  unsigned char* p = job.line_buffer.bytes;
  if (job.settings.columns == 2) {
    *p++ = ' ';
    for (int shift = 20; shift >= 0; shift -= 4) *p++ = digits[(address >> shift) & 15];
  } else {
    for (int shift = 12; shift >= 0; shift -= 4) *p++ = digits[(address >> shift) & 15];
  }
  *p++ = ' ';
  *p++ = ' ';
  *p = 0;
  job.line_buffer.length = static_cast<std::size_t>(p - job.line_buffer.bytes);
}

}  // namespace

void draw_dump_header(job::Job& job, int32_t page) {
  const job::JobSettings& settings = job.settings;
  const printer::PageGeometry& g = job.geometry;
  const DumpLayout& layout = layout_of(job);
  const int32_t origin = g.column_origin[(page - 1) % settings.columns];
  const int32_t x0 = origin + printer::kTextIndent;

  char header[128];
  int length;
  if (settings.columns == 3) {
    length = std::snprintf(header, sizeof header, "ADDR  %s  %s", kHexLabels, kAsciiLabel);
  } else {
    const char* kanji_label = settings.kanji_code == job::KanjiCode::SJIS ? "[  Kanji(SJIS)  ]"
                                                                           : "[  Kanji(EUC)   ]";
    length = std::snprintf(header, sizeof header, "  ADDR   %s  %s  %s", kHexLabels,
                           kAsciiLabel, kanji_label);
  }
  job.line_buffer.assign(std::string_view(header, static_cast<std::size_t>(length)));
  printer::place_line(job, 1, page);

  for (int r = 0; r < layout.rule_count; ++r) {
    const int32_t x = x0 + layout.rules[r] * settings.char_pitch;
    job.out.draw_segment(x, g.top_margin + g.line_pitch, x, g.top_margin + 67 * g.line_pitch);
  }
  const int32_t right = origin + g.frame_width - layout.right_inset * settings.char_pitch;
  for (int m = 0; m < 16; ++m) {
    const int32_t v = g.top_margin + (4 * m + 1) * g.line_pitch + 500;
    job.out.draw_segment(x0, v, right, v);
  }
}

void paginate_dump(job::Job& job) {
  const DumpLayout& layout = layout_of(job);
  job.trail_carried = false;
  uint32_t dump_address = 0;
  int32_t page = 1;
  int32_t line_index = kFirstRowLine;
  bool page_open = true;
  bool more = true;
  while (more) {
    if (dump_address >= layout.address_wrap) dump_address -= layout.address_wrap;
    write_address(job, dump_address);
    dump_address += 16;
    more = format_dump_line(job);
    const bool in_range = printer::page_in_range(job.settings, page);
    if (in_range) {
      printer::place_line(job, line_index, page);
      // The page's first row goes out before its header.
      if (line_index == kFirstRowLine) draw_dump_header(job, page);
    }
    if (++line_index == kEndLine) {
      printer::finish_page(job, page);
      page_open = false;
      if (!more) break;
      ++page;
      line_index = kFirstRowLine;
      page_open = true;
    }
  }
  const bool in_range = printer::page_in_range(job.settings, page);
  if (page_open) {
    if (in_range) {
      printer::draw_footer(job, page);
      printer::finish_sheet(job);
    }
  } else if (page % job.settings.columns != 0 && in_range) {
    printer::finish_sheet(job);
  }
}

}  // namespace dump
