// Text pagination: which lines, footers and sheet ends a text job writes, in which order.
// The bytes of each of those are the page writer's; here the expected stream is composed from
// them.
#include "text/pagination.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "input/stream.h"
#include "page/line_buffer.h"
#include "page/page_writer.h"
#include "support/bytes.h"

namespace {

// Lines per page of every A4 landscape layout in the MEDIUM font.
constexpr int32_t L = 66;
constexpr int kFormFeed = -1;

struct Step {
  enum Kind { LINES, FOOTER, SHEET } kind;
  int32_t page = 0;
  int32_t first = 0;  // LINES: source line of the line at index 0
  int32_t count = 0;  // LINES: lines at indices 0 to count - 1
};

Step lines(int32_t page, int32_t first, int32_t count) {
  return {Step::LINES, page, first, count};
}
Step footer(int32_t page) {
  return {Step::FOOTER, page};
}
Step sheet() {
  return {Step::SHEET};
}

struct Case {
  const char* name;
  int32_t pages_per_sheet;
  std::vector<int> input;  // runs of source lines, and kFormFeed for a form feed
  std::vector<Step> expected;
  int32_t first_sheet = 1;
  int32_t last_sheet = 30000;
  bool line_numbers = false;
  // Bytes after each source line's text, what they print as, and the geta marks of the job.
  std::string source_tail = {};
  std::string printed_tail = {};
  int64_t geta_marks = 0;
  // The source line the job stops reading before, the range's last sheet being done; 0 when it
  // reads the whole input.
  int32_t next_line = 0;
};

std::string line_text(int32_t source_line, bool numbered) {
  char text[32];
  if (numbered) {
    std::snprintf(text, sizeof text, "%04d: t%d", source_line, source_line);
  } else {
    std::snprintf(text, sizeof text, "t%d", source_line);
  }
  return text;
}

// Source line k reads "t<k>" and the case's tail; a form feed stands directly before the next
// line's text, so that the line numbers count the source lines.
std::string build_input(const Case& c) {
  std::string input;
  int32_t source_line = 0;
  for (const int run : c.input) {
    if (run == kFormFeed) {
      input += '\f';
      continue;
    }
    for (int i = 0; i < run; ++i) {
      input += line_text(++source_line, false) + c.source_tail + "\n";
    }
  }
  return input;
}

// A4 landscape in the MEDIUM font, the case's pages a sheet and page range.
page::PageSetup page_setup(const Case& c) {
  page::PageSetup setup;
  setup.layout = {page::Paper::A4, true, c.pages_per_sheet};
  setup.font = lips::FontSize::MEDIUM;
  setup.first_sheet = c.first_sheet;
  setup.last_sheet = c.last_sheet;
  setup.date_stamp = "Sat Dec 12 15:32:14 2026\n";
  setup.title = "notes.txt";
  return setup;
}

std::string expected_stream(const Case& c) {
  support::MemoryPrinter printer;
  page::PageWriter pages(printer.out, page_setup(c));
  page::LineBuffer line;
  for (const Step& step : c.expected) {
    switch (step.kind) {
      case Step::LINES:
        for (int32_t i = 0; i < step.count; ++i) {
          line.assign(line_text(step.first + i, c.line_numbers) + c.printed_tail);
          pages.place_line(line, i, step.page);
        }
        break;
      case Step::FOOTER:
        pages.draw_footer(step.page);
        break;
      case Step::SHEET:
        pages.finish_sheet();
        break;
    }
  }
  return printer.output();
}

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

// clang-format off
const Case kCases[] = {
    // Two pages a sheet.
    {"no_lines", 2, {}, {}},
    {"one_line", 2, {1}, {lines(1, 1, 1), footer(1), sheet()}},
    {"almost_one_page", 2, {L - 1}, {lines(1, 1, L - 1), footer(1), sheet()}},
    {"one_page", 2, {L}, {lines(1, 1, L), footer(1), sheet()}},
    {"one_page_and_a_line", 2, {L + 1},
     {lines(1, 1, L), footer(1), lines(2, L + 1, 1), footer(2), sheet()}},
    {"two_pages", 2, {2 * L}, {lines(1, 1, L), footer(1), lines(2, L + 1, L), footer(2), sheet()}},
    {"form_feed_ends_page", 2, {3, kFormFeed, 2},
     {lines(1, 1, 3), footer(1), lines(2, 4, 2), footer(2), sheet()}},
    {"form_feed_ends_last_column", 2, {L + 3, kFormFeed, 1},
     {lines(1, 1, L), footer(1), lines(2, L + 1, 3), footer(2), sheet(), lines(3, L + 4, 1),
      footer(3), sheet()}},
    {"form_feed_at_end_leaves_sheet_open", 2, {3, kFormFeed},
     {lines(1, 1, 3), footer(1), sheet()}},
    {"form_feed_at_start_ignored", 2, {kFormFeed, kFormFeed, 2},
     {lines(1, 1, 2), footer(1), sheet()}},
    {"form_feed_after_full_page_ignored", 2, {L, kFormFeed, 1},
     {lines(1, 1, L), footer(1), lines(2, L + 1, 1), footer(2), sheet()}},
    {"form_feeds_only", 2, {kFormFeed, kFormFeed, kFormFeed}, {}},
    {"form_feed_line_with_numbers", 2, {1, kFormFeed, 1},
     {lines(1, 1, 1), footer(1), lines(2, 2, 1), footer(2), sheet()}, 1, 30000, true},

    // Three pages a sheet.
    {"three_columns_two_pages", 3, {2 * L},
     {lines(1, 1, L), footer(1), lines(2, L + 1, L), footer(2), sheet()}},
    {"three_columns_full_sheet_and_a_line", 3, {3 * L + 1},
     {lines(1, 1, L), footer(1), lines(2, L + 1, L), footer(2), lines(3, 2 * L + 1, L),
      footer(3), sheet(), lines(4, 3 * L + 1, 1), footer(4), sheet()}},
    {"three_columns_form_feeds_only", 3, {kFormFeed}, {}},

    // One page a sheet: every page finishes its own sheet.
    {"one_column_one_page", 1, {L}, {lines(1, 1, L), footer(1), sheet()}},
    {"one_column_page_and_a_line", 1, {L + 1},
     {lines(1, 1, L), footer(1), sheet(), lines(2, L + 1, 1), footer(2), sheet()}},
    {"one_column_form_feed", 1, {2, kFormFeed, 1},
     {lines(1, 1, 2), footer(1), sheet(), lines(2, 3, 1), footer(2), sheet()}},
    {"one_column_form_feeds_only", 1, {kFormFeed, kFormFeed}, {}},

    // Page ranges count sheets; pages outside are read and counted but not written.
    {"range_excludes_everything", 2, {3 * L}, {}, 5, 5},
    {"range_excludes_everything_partial", 2, {3 * L + 2, kFormFeed, 3}, {}, 5, 5},
    {"second_sheet_only", 2, {4 * L + 3},
     {lines(3, 2 * L + 1, L), footer(3), lines(4, 3 * L + 1, L), footer(4), sheet()}, 2, 2,
     false, "", "", 0, 4 * L + 1},
    {"second_sheet_partly_filled", 2, {2 * L + 5}, {lines(3, 2 * L + 1, 5), footer(3), sheet()},
     2, 2},
    {"second_sheet_by_form_feeds", 2, {1, kFormFeed, 1, kFormFeed, 1, kFormFeed, 1},
     {lines(3, 3, 1), footer(3), lines(4, 4, 1), footer(4), sheet()}, 2, 2},
    {"one_column_second_sheet", 1, {2 * L + 1}, {lines(2, L + 1, L), footer(2), sheet()}, 2, 2,
     false, "", "", 0, 2 * L + 1},
    {"form_feed_ends_the_range_and_the_reading", 1, {3, kFormFeed, L},
     {lines(1, 1, 3), footer(1), sheet()}, 1, 1, false, "", "", 0, 4},

    // Invalid characters and control bytes: the count takes in the pages outside the range.
    {"geta_marks_on_every_line", 2, {2},
     {lines(1, 1, 2), footer(1), sheet()}, 1, 30000, false, "\x82", "\x81\xac", 2},
    {"geta_marks_outside_range_counted", 2, {3 * L},
     {lines(3, 2 * L + 1, L), footer(3), sheet()}, 2, 2, false, "\x9e", "\x81\xac", 3 * L},
    {"geta_marks_of_skipped_sheets_only", 2, {2 * L + 1, kFormFeed},
     {}, 3, 3, true, "\x82", "\x81\xac", 2 * L + 1},
    {"control_bytes_shown_in_caret_notation", 2, {2},
     {lines(1, 1, 2), footer(1), sheet()}, 1, 30000, true, "\r\x1b[1m", "^M^[[1m", 0},
};
// clang-format on

class Pagination : public ::testing::TestWithParam<Case> {};

TEST_P(Pagination, WritesPagesFootersAndSheets) {
  const Case& c = GetParam();
  support::MemoryPrinter printer;
  page::PageWriter pages(printer.out, page_setup(c));
  ASSERT_EQ(pages.geometry().lines_per_page, L);
  const std::string source = build_input(c);
  input::InputStream input;
  input.attach_memory(source, /*regular=*/true, input::InputStream::Mode::TEXT);
  // The line width is the page geometry's: a width of 2 given here would wrap every line.
  const int64_t geta_marks =
      text::paginate_text(input, pages, {.line_numbers = c.line_numbers, .chars_per_line = 2});
  EXPECT_BYTES_EQ(expected_stream(c), printer.output());
  EXPECT_EQ(geta_marks, c.geta_marks);
  if (c.next_line == 0) {
    EXPECT_EQ(input.get(), input::InputStream::END) << "the whole input is read";
  } else {
    const std::string next = line_text(c.next_line, false);
    std::string left;
    for (int b; left.size() < next.size() && (b = input.get()) != input::InputStream::END;) {
      left += static_cast<char>(b);
    }
    EXPECT_EQ(left, next) << "the reading ends with the range's last sheet";
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, Pagination, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
