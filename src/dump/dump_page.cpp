#include "dump/dump_page.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "dump/dump_line.h"

namespace dump {
namespace {

constexpr int32_t kFirstRowLine = 2;
constexpr int32_t kEndLine = 66;  // one past the last row line: 64 rows a page

constexpr char kHexLabels[] = "+0 +1 +2 +3 +4 +5 +6 +7 +8 +9 +A +B +C +D +E +F";
constexpr char kAsciiLabel[] = "[    ASCII     ]";

// A dump layout, by the pages a sheet it prints (A4 landscape, medium font).
struct DumpLayout {
  int32_t pages_per_sheet;
  bool kanji_column;   // the rows end in a kanji column
  int address_digits;  // hexadecimal digits of a row's address, after a space when 6
  uint32_t address_wrap;
  int rule_count;
  int32_t rules[3];     // vertical rules at these character positions
  int32_t right_inset;  // horizontal rules end this many characters short of the frame
};

constexpr DumpLayout kDumpLayouts[] = {
    {2, true, 6, 1u << 24, 3, {8, 57, 75}, 14},
    {3, false, 4, 1u << 16, 2, {5, 54, 0}, 1},
};

constexpr const DumpLayout* find_dump_layout(int32_t pages_per_sheet) {
  for (const DumpLayout& layout : kDumpLayouts) {
    if (layout.pages_per_sheet == pages_per_sheet) return &layout;
  }
  return nullptr;
}
constexpr bool has_dump_layouts(std::initializer_list<int32_t> pages_per_sheet) {
  for (const int32_t pages : pages_per_sheet) {
    if (find_dump_layout(pages) == nullptr) return false;
  }
  return true;
}
static_assert(has_dump_layouts({2, 3}), "-d2 and -d3 each need a dump layout");

const DumpLayout& layout_of(const page::PageWriter& pages) {
  return *find_dump_layout(pages.pages_per_sheet());
}

// Replaces `line` with the row's address field: " %06X  " or "%04X  ".
// The two hexadecimal digits of each byte value.
struct HexPairs {
  char digits[256][2];
  constexpr HexPairs() : digits() {
    constexpr char hex[] = "0123456789ABCDEF";
    for (int c = 0; c < 256; ++c) {
      digits[c][0] = hex[c >> 4];
      digits[c][1] = hex[c & 15];
    }
  }
};
constexpr HexPairs kHexPairs;

void write_address(page::LineBuffer& line, const DumpLayout& layout, uint32_t address) {
  unsigned char* p = line.bytes;
  if (layout.address_digits == 6) *p++ = ' ';
  // A byte of the address at a time, from the highest its digits show.
  for (int shift = 4 * (layout.address_digits - 2); shift >= 0; shift -= 8) {
    std::memcpy(p, kHexPairs.digits[(address >> shift) & 0xFF], 2);
    p += 2;
  }
  *p++ = ' ';
  *p++ = ' ';
  *p = 0;
  line.length = static_cast<std::size_t>(p - line.bytes);
}

// The kanji column's heading for the code its characters are read in.
const char* kanji_label(encoding::KanjiCode code) {
  switch (code) {
    case encoding::KanjiCode::SJIS:
      return "[  Kanji(SJIS)  ]";
    case encoding::KanjiCode::EUC:
    case encoding::KanjiCode::JIS:  // a two-page JIS dump runs as EUC
      return "[  Kanji(EUC)   ]";
    case encoding::KanjiCode::UTF8:
    case encoding::KanjiCode::UTF16:  // a dump reads Unicode bytes as UTF-8
      return "[  Kanji(UTF-8) ]";
  }
  return "";
}

}  // namespace

void draw_dump_header(page::PageWriter& pages, page::LineBuffer& line, int32_t page,
                      encoding::KanjiCode code) {
  const page::PageGeometry& g = pages.geometry();
  const DumpLayout& layout = layout_of(pages);
  const int32_t origin = pages.frame_left(page);
  const int32_t x0 = origin + page::kTextIndent;

  char header[128];
  int length;
  if (!layout.kanji_column) {
    length = std::snprintf(header, sizeof header, "ADDR  %s  %s", kHexLabels, kAsciiLabel);
  } else {
    length = std::snprintf(header, sizeof header, "  ADDR   %s  %s  %s", kHexLabels, kAsciiLabel,
                           kanji_label(code));
  }
  line.assign(std::string_view(header, static_cast<std::size_t>(length)));
  pages.place_line(line, 1, page);

  for (int r = 0; r < layout.rule_count; ++r) {
    const int32_t x = x0 + layout.rules[r] * g.char_pitch;
    pages.draw_segment(x, g.top_margin + g.line_pitch, x, g.top_margin + 67 * g.line_pitch);
  }
  const int32_t right = origin + g.frame_width - layout.right_inset * g.char_pitch;
  for (int m = 0; m < 16; ++m) {
    const int32_t v = g.top_margin + (4 * m + 1) * g.line_pitch + 500;
    pages.draw_segment(x0, v, right, v);
  }
}

void paginate_dump(input::InputStream& input, page::PageWriter& pages, encoding::KanjiCode code) {
  const DumpLayout& layout = layout_of(pages);
  RowFormatter rows(layout.kanji_column, code);
  page::LineBuffer line;
  uint32_t dump_address = 0;
  int32_t page = 1;
  int32_t line_index = kFirstRowLine;
  bool more = true;
  bool in_range = pages.page_in_range(page);  // asked once a page
  // Every dump has a row, even of an empty input, so a page is open when the loop ends unless
  // the last row filled it.
  while (more) {
    if (dump_address >= layout.address_wrap) dump_address -= layout.address_wrap;
    write_address(line, layout, dump_address);
    dump_address += 16;
    more = rows.format_dump_line(input, line);
    if (in_range) {
      pages.place_line(line, line_index, page);
      // The page's first row goes out before its header.
      if (line_index == kFirstRowLine) draw_dump_header(pages, line, page, code);
    }
    if (++line_index == kEndLine) {
      pages.finish_page(page);
      ++page;
      line_index = kFirstRowLine;
      if (pages.past_range(page)) break;
      in_range = pages.page_in_range(page);
    }
  }
  pages.finish_last_page(page, line_index > kFirstRowLine);
}

}  // namespace dump
