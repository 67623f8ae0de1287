// Every kind of job FolioSet writes, run through the printer model: nothing unknown, the sheets
// in their real size, every text line inside its frame, each footer under its frame and ending
// 2 mm short of the frame's right edge, the sheet mark where the layout puts it, and the text
// (or the dumped bytes) read back from the sheets equal to the input.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <random>
#include <set>
#include <sstream>

#include "model/listing.h"
#include "model/printer.h"
#include "sample_jobs.h"

namespace {

using model::Length;
using model::Paper;
using model::Point;
using viewer_test::Encoding;

// Where a layout puts the sheet: its format and the corners of the sheet mark (y, x).
struct Layout {
  model::PageFormat format;
  std::array<Point, 3> mark;
};
const Layout a4_landscape{{Paper::A4, true}, {{{200, 14270}, {200, 14470}, {300, 14370}}}};
const Layout a4_portrait{{Paper::A4, false}, {{{13550, 1100}, {13750, 1100}, {13650, 1200}}}};
const Layout b4_one_two{{Paper::B4, true}, {{{11550, 1400}, {11750, 1400}, {11650, 1500}}}};
const Layout b4_three{{Paper::B4, true}, {{{11550, 1250}, {11750, 1250}, {11650, 1350}}}};

constexpr int footer_inset = 200;  // from the end of the footer to the frame's right edge
constexpr int date_inset = 200;    // from the frame's left edge to the date

bool inside(const viewer_test::Page& page, Point p) {
  return p.x >= page.left && p.x <= page.right && p.y >= page.top && p.y <= page.bottom;
}

// A segment as the set of its two end points, whichever way it was drawn.
using Edge = std::set<std::pair<Length, Length>>;
Edge edge(Point a, Point b) {
  return Edge{std::make_pair(a.y, a.x), std::make_pair(b.y, b.x)};
}

// The three segments of the sheet mark, and no other line near them; the mark outside every
// frame. Every other line (the rules of a dump) lies inside a frame.
void check_lines(const model::Sheet& sheet, const Layout& layout,
                 const std::vector<viewer_test::Page>& pages) {
  const std::pair<Length, Length> ys =
      std::minmax({layout.mark[0].y, layout.mark[1].y, layout.mark[2].y});
  const std::pair<Length, Length> xs =
      std::minmax({layout.mark[0].x, layout.mark[1].x, layout.mark[2].x});
  auto near_mark = [&](Point p) {
    return p.y >= ys.first && p.y <= ys.second && p.x >= xs.first && p.x <= xs.second;
  };
  std::set<Edge> drawn;
  for (const model::Segment& segment : sheet.lines) {
    if (near_mark(segment.from) || near_mark(segment.to)) {
      drawn.insert(edge(segment.from, segment.to));
      continue;
    }
    const bool in_a_frame = std::any_of(pages.begin(), pages.end(), [&](const auto& page) {
      return inside(page, segment.from) && inside(page, segment.to);
    });
    EXPECT_TRUE(in_a_frame) << "line from y=" << segment.from.y << " x=" << segment.from.x;
  }
  std::set<Edge> expected;
  for (int a = 0; a < 3; ++a) {
    for (int b = a + 1; b < 3; ++b) {
      expected.insert(edge(layout.mark[a], layout.mark[b]));
    }
  }
  EXPECT_EQ(drawn, expected) << "sheet mark of sheet " << sheet.number;
  for (const Point& corner : layout.mark) {
    for (const auto& page : pages) EXPECT_FALSE(inside(page, corner));
  }
}

// How far from where FolioSet means it a run ends that FolioSet places by its end: FolioSet
// counts a column of the large and small fonts as a whole 0.01 mm (169 and 85 for the
// printer's 169 1/3 and 84 2/3), a third of a unit off for each cell.
Length counting_error(const model::TextRun& run) {
  const Length off = run.pitch - std::lround(run.pitch.value());
  return (off < 0 ? -off : off) * run.cells;
}

// Frames inside the sheet; body text inside its frame; under each frame one date at the left
// and one footer ending footer_inset short of the right edge (give or take FolioSet's counting
// of the pitch) and starting two columns clear of the date's end, so that no footer runs over a
// date or another footer. Returns the footers' texts.
std::vector<std::string> check_pages(const model::Sheet& sheet,
                                     const std::vector<viewer_test::Page>& pages) {
  std::vector<std::string> footers;
  std::vector<std::pair<Length, Length>> spans;  // of the footers, 0.01 mm
  for (const auto& page : pages) {
    EXPECT_GE(page.left, 0);
    EXPECT_GE(page.top, 0);
    EXPECT_LE(page.right, sheet.format.width());
    EXPECT_LE(page.bottom, sheet.format.height());
    for (const model::TextRun* run : page.body) {
      EXPECT_GE(run->origin.x, page.left) << run->text;
      EXPECT_LE(run->end_x(), page.right) << run->text;
      EXPECT_GE(run->origin.y - run->height, page.top) << run->text;
      EXPECT_LE(run->origin.y, page.bottom) << run->text;
    }
    if (page.footer.empty() || page.date.size() != 1) {
      ADD_FAILURE() << "page at x=" << page.left << " has no single date and footer";
      continue;
    }
    const model::TextRun& date = *page.date.front();
    EXPECT_EQ(date.origin.x, page.left + date_inset);
    EXPECT_EQ(date.text.size(), 24U);
    Length start = page.right, end = 0, error = 0;
    for (const model::TextRun* run : page.footer) {
      EXPECT_TRUE(run->underline);
      EXPECT_EQ(run->origin.y, date.origin.y);
      EXPECT_GT(run->origin.y - run->height, page.bottom) << "footer reaches into its frame";
      EXPECT_LE(run->origin.y, sheet.format.height());
      start = std::min(start, run->origin.x);
      end = std::max(end, run->end_x());
      error += counting_error(*run);
    }
    const std::string footer = viewer_test::joined(page.footer);
    const Length off = end - (page.right - footer_inset);
    EXPECT_LE(off, error) << footer << " ends at " << end.text();
    EXPECT_GE(off, -error) << footer << " ends at " << end.text();
    EXPECT_GE(start, date.end_x() + 2 * date.pitch) << "footer runs into the date: " << footer;
    spans.emplace_back(start, end);
    footers.push_back(footer);
  }
  std::sort(spans.begin(), spans.end());
  for (std::size_t i = 1; i < spans.size(); ++i) {
    EXPECT_LE(spans[i - 1].second, spans[i].first) << "footers overlap on sheet " << sheet.number;
  }
  return footers;
}

// "Page N of TITLE"; or, when the title was too long for its footer, "Page N of ", a shorter
// start of the title and "...". An empty title is not checked past "Page N of ".
void check_footer(const std::string& footer, std::size_t number, const std::string& title,
                  bool cut) {
  const std::string page = "Page " + std::to_string(number) + " of ";
  if (title.empty()) {
    EXPECT_EQ(footer.substr(0, page.size()), page);
  } else if (!cut) {
    EXPECT_EQ(footer, page + title);
  } else {
    const std::size_t kept = footer.size() - page.size() - 3;
    EXPECT_TRUE(footer.size() >= page.size() + 3 && footer.substr(0, page.size()) == page &&
                footer.substr(footer.size() - 3) == "..." && kept < title.size() &&
                footer.compare(page.size(), kept, title, 0, kept) == 0)
        << footer;
  }
}

// The pages of a job's sheets, checked sheet by sheet: columns pages a sheet, the last sheet
// possibly fewer, the footers numbered from 1 in order, their titles whole or cut.
std::vector<viewer_test::Page> check_sheets(const std::vector<model::Sheet>& sheets,
                                            const Layout& layout, std::size_t columns,
                                            const std::string& title, bool cut = false) {
  EXPECT_FALSE(sheets.empty());
  std::vector<viewer_test::Page> all;
  for (std::size_t s = 0; s < sheets.size(); ++s) {
    const model::Sheet& sheet = sheets[s];
    EXPECT_EQ(sheet.format, layout.format);
    std::vector<const model::TextRun*> strays;
    const std::vector<viewer_test::Page> pages = viewer_test::pages_of(sheet, strays);
    EXPECT_TRUE(strays.empty()) << strays.size() << " runs outside any page, the first: "
                                << (strays.empty() ? "" : strays[0]->text);
    if (s + 1 < sheets.size()) {
      EXPECT_EQ(pages.size(), columns);
    } else {
      EXPECT_GE(pages.size(), 1U);
      EXPECT_LE(pages.size(), columns);
    }
    check_lines(sheet, layout, pages);
    std::size_t number = all.size();
    for (const std::string& footer : check_pages(sheet, pages)) {
      check_footer(footer, ++number, title, cut);
    }
    all.insert(all.end(), pages.begin(), pages.end());
  }
  return all;
}

// Nothing unknown in the stream: FolioSet sends no 8-bit control, whatever its input holds.
void expect_clean(const model::Interpretation& job) {
  EXPECT_TRUE(job.unknowns.empty())
      << job.unknowns.size() << " unknown, the first at offset " << job.unknowns[0].offset << ": "
      << model::reason(job.unknowns[0].refused) << ": " << model::hex(job.unknowns[0].bytes, 16);
}

// The body text of the pages, line by line; numbered lines lose their "0001: " prefix (or the
// six spaces of a continuation line), which is checked.
std::string body_text(const std::vector<viewer_test::Page>& pages, bool numbered) {
  std::string text;
  for (const auto& page : pages) {
    for (std::string line : page.lines) {
      if (numbered) {
        const bool number = line.size() >= 6 && std::isdigit(static_cast<unsigned char>(line[0])) &&
                            line.substr(4, 2) == ": ";
        const bool blank = line.compare(0, 6, "      ") == 0;
        EXPECT_TRUE(number || blank) << line;
        line.erase(0, 6);
      }
      text += line + "\n";
    }
  }
  return text;
}

struct TextCase {
  const char* name;
  std::vector<std::string> args;
  Encoding encoding;
  const Layout* layout;
  std::size_t columns;
};
void PrintTo(const TextCase& c, std::ostream* out) {
  *out << c.name;
}

const TextCase text_cases[] = {
    {"default", {}, Encoding::SJIS, &a4_landscape, 2},
    {"lips3", {"-3"}, Encoding::SJIS, &a4_landscape, 2},
    {"portrait", {"-a0"}, Encoding::SJIS, &a4_portrait, 1},
    {"portrait_small_lips3", {"-a0", "-fs", "-3"}, Encoding::SJIS, &a4_portrait, 1},
    {"one_column", {"-a1"}, Encoding::SJIS, &a4_landscape, 1},
    {"three_columns_large", {"-a3", "-fl"}, Encoding::SJIS, &a4_landscape, 3},
    {"b4_one", {"-b1"}, Encoding::SJIS, &b4_one_two, 1},
    {"b4_two_large_lips3", {"-b2", "-fl", "-3"}, Encoding::SJIS, &b4_one_two, 2},
    {"b4_three_small", {"-b3", "-fs"}, Encoding::SJIS, &b4_three, 3},
    {"small", {"-fs"}, Encoding::SJIS, &a4_landscape, 2},
    {"large", {"-fl"}, Encoding::SJIS, &a4_landscape, 2},
    {"lips3_small", {"-3", "-fs"}, Encoding::SJIS, &a4_landscape, 2},
    {"euc", {"-ke"}, Encoding::EUC, &a4_landscape, 2},
    {"euc_lips3_small", {"-ke", "-3", "-fs"}, Encoding::EUC, &a4_landscape, 2},
    {"euc_b4_three_large", {"-ke", "-b3", "-fl"}, Encoding::EUC, &b4_three, 3},
    {"jis", {"-kj"}, Encoding::JIS, &a4_landscape, 2},
    {"jis_lips3_b4_three", {"-kj", "-3", "-b3"}, Encoding::JIS, &b4_three, 3},
    {"jis_portrait_large", {"-kj", "-a0", "-fl"}, Encoding::JIS, &a4_portrait, 1},
    {"numbered", {"-n"}, Encoding::SJIS, &a4_landscape, 2},
    {"numbered_b4_small_euc", {"-n", "-b1", "-fs", "-ke"}, Encoding::EUC, &b4_one_two, 1},
    {"copies", {"-c3"}, Encoding::SJIS, &a4_landscape, 2},
};

class TextJob : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextJob, RendersInsideItsFramesAndReadsBackAsTheInput) {
  const TextCase& c = GetParam();
  std::string sjis;
  for (int i = 0; i < 6; ++i) sjis += viewer_test::sample_sjis();
  std::vector<std::string> args = c.args;
  args.push_back("sample.txt");
  const std::string stream =
      viewer_test::print(args, {{"sample.txt", viewer_test::sjis_to(c.encoding, sjis)}});
  const model::Interpretation job = model::interpret(stream);
  expect_clean(job);
  EXPECT_EQ(job.jobs, 1);
  const auto pages = check_sheets(job.sheets, *c.layout, c.columns, "sample.txt");
  const bool numbered = std::find(c.args.begin(), c.args.end(), "-n") != c.args.end();
  EXPECT_TRUE(viewer_test::same_text(viewer_test::without_space(body_text(pages, numbered)),
                                     viewer_test::without_space(viewer_test::sjis_to_utf8(sjis))));
}

INSTANTIATE_TEST_SUITE_P(Layouts, TextJob, ::testing::ValuesIn(text_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The bytes of a dump read back from the hex fields of its rows, with the addresses checked.
std::string dumped_bytes(const std::vector<viewer_test::Page>& pages, std::size_t columns) {
  const std::size_t hex_start = columns == 2 ? 9 : 6;
  std::string bytes;
  for (const auto& page : pages) {
    for (std::size_t i = 0; i < page.lines.size(); ++i) {
      const std::string& row = page.lines[i];
      if (i == 0) {
        EXPECT_NE(row.find("ADDR"), std::string::npos) << row;
        continue;
      }
      const unsigned long address = std::stoul(row.substr(0, hex_start), nullptr, 16);
      EXPECT_EQ(address, bytes.size()) << row;
      for (std::size_t k = 0; k < 16; ++k) {
        const std::size_t at = hex_start + 3 * k;
        if (at + 2 > row.size() || !std::isxdigit(static_cast<unsigned char>(row[at]))) break;
        bytes += static_cast<char>(std::stoi(row.substr(at, 2), nullptr, 16));
      }
    }
  }
  return bytes;
}

struct DumpCase {
  const char* name;
  std::vector<std::string> args;
  Encoding encoding;  // of the sample, when the input is the sample
  bool binary;        // the input is random bytes instead
  std::size_t columns;
};
void PrintTo(const DumpCase& c, std::ostream* out) {
  *out << c.name;
}

const DumpCase dump_cases[] = {
    {"two_sjis", {"-d2"}, Encoding::SJIS, false, 2},
    {"two_euc", {"-ke", "-d2"}, Encoding::EUC, false, 2},
    {"three_jis", {"-kj", "-d3"}, Encoding::JIS, false, 3},
    {"two_binary", {"-d2"}, Encoding::SJIS, true, 2},
    {"two_binary_euc_lips3", {"-ke", "-3", "-d2"}, Encoding::EUC, true, 2},
    {"three_binary", {"-d3"}, Encoding::SJIS, true, 3},
};

class DumpJob : public ::testing::TestWithParam<DumpCase> {};

TEST_P(DumpJob, RendersItsRowsAndRulesInsideTheFrames) {
  const DumpCase& c = GetParam();
  std::string input;
  if (c.binary) {
    // Bytes that text-mode reading passes unchanged (no CR, no Ctrl-Z), over two pages.
    std::mt19937 random(7);
    while (input.size() < 1500) {
      const char b = static_cast<char>(random() & 0xFF);
      if (b != '\r' && b != '\x1a') input += b;
    }
  } else {
    input = viewer_test::sjis_to(c.encoding, viewer_test::sample_sjis());
  }
  std::vector<std::string> args = c.args;
  args.push_back("input.bin");
  const std::string stream = viewer_test::print(args, {{"input.bin", input}});
  const model::Interpretation job = model::interpret(stream);
  expect_clean(job);
  const auto pages = check_sheets(job.sheets, a4_landscape, c.columns, "input.bin");
  EXPECT_TRUE(viewer_test::same_text(dumped_bytes(pages, c.columns), input));
}

INSTANTIATE_TEST_SUITE_P(Layouts, DumpJob, ::testing::ValuesIn(dump_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// A line that fills its frame, in ASCII and in kanji, lies inside the frame as the printer
// places it at its exact pitch: 125 columns of 84 2/3 from x=1600 end at 12183 1/3 inside
// B4's first frame of three (at 85 they would end at 12225, past its edge at 12220).
struct FullLineCase {
  const char* name;
  std::vector<std::string> args;
  const Layout* layout;
  std::size_t columns;  // pages a sheet
  std::size_t width;    // half-width columns a line
};
void PrintTo(const FullLineCase& c, std::ostream* out) {
  *out << c.name;
}

const FullLineCase full_line_cases[] = {
    {"b4_three_small", {"-b3", "-fs"}, &b4_three, 3, 125},
    {"b4_two_small", {"-b2", "-fs"}, &b4_one_two, 2, 180},
    {"b4_one_small", {"-b1", "-fs"}, &b4_one_two, 1, 380},
    {"a4_three_small", {"-a3", "-fs"}, &a4_landscape, 3, 108},
    {"a4_two_small", {"-fs"}, &a4_landscape, 2, 161},
    {"a4_one_small", {"-a1", "-fs"}, &a4_landscape, 1, 324},
    {"a4_portrait_small", {"-a0", "-fs"}, &a4_portrait, 1, 210},
    {"b4_three_small_lips3", {"-b3", "-fs", "-3"}, &b4_three, 3, 125},
    {"b4_one_small_lips3_euc", {"-b1", "-fs", "-3", "-ke"}, &b4_one_two, 1, 380},
    {"b4_three_medium", {"-b3"}, &b4_three, 3, 83},
    {"b4_three_large", {"-b3", "-fl"}, &b4_three, 3, 62},
    {"b4_one_large_jis", {"-b1", "-fl", "-kj"}, &b4_one_two, 1, 190},
};

class FullLine : public ::testing::TestWithParam<FullLineCase> {};

TEST_P(FullLine, LiesInsideItsFrame) {
  const FullLineCase& c = GetParam();
  const bool euc = std::find(c.args.begin(), c.args.end(), "-ke") != c.args.end();
  const bool jis = std::find(c.args.begin(), c.args.end(), "-kj") != c.args.end();
  std::string kanji;
  for (int i = 0; i < 400; ++i) kanji += "\x88\x9f";  // 亜
  const std::string sjis = std::string(800, 'x') + "\n" + kanji + "\n";
  std::vector<std::string> args = c.args;
  args.push_back("full.txt");
  const std::string text = viewer_test::sjis_to(euc   ? Encoding::EUC
                                                : jis ? Encoding::JIS
                                                      : Encoding::SJIS,
                                                sjis);
  const model::Interpretation job =
      model::interpret(viewer_test::print(args, {{"full.txt", text}}));
  expect_clean(job);
  const auto pages = check_sheets(job.sheets, *c.layout, c.columns, "full.txt");
  ASSERT_FALSE(pages.empty());
  const viewer_test::Page& page = pages.front();
  ASSERT_GE(page.lines.size(), 2U);
  EXPECT_EQ(page.lines[0], std::string(c.width, 'x'));
  const std::size_t full_width_line = 800 / c.width + (800 % c.width != 0);
  ASSERT_GT(page.lines.size(), full_width_line);
  std::string expected_kanji;
  for (std::size_t i = 0; i < c.width / 2; ++i) expected_kanji += "亜";
  EXPECT_EQ(page.lines[full_width_line], expected_kanji);
  Length end = 0;
  for (const model::TextRun* run : page.body) {
    if (run->origin.y == page.body.front()->origin.y) end = std::max(end, run->end_x());
  }
  EXPECT_LE(end, page.right) << "the first line ends past its frame";
}

INSTANTIATE_TEST_SUITE_P(Layouts, FullLine, ::testing::ValuesIn(full_line_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PageRange, PrintsOnlyTheSheetsAskedFor) {
  std::string sjis;
  for (int i = 0; i < 15; ++i) sjis += viewer_test::sample_sjis();
  const std::string stream = viewer_test::print({"-s2", "-e2", "long.txt"}, {{"long.txt", sjis}});
  const model::Interpretation job = model::interpret(stream);
  ASSERT_EQ(job.sheets.size(), 1U);
  std::vector<const model::TextRun*> strays;
  const auto pages = viewer_test::pages_of(job.sheets[0], strays);
  ASSERT_EQ(pages.size(), 2U);
  EXPECT_EQ(viewer_test::joined(pages[0].footer), "Page 3 of long.txt");
  EXPECT_EQ(viewer_test::joined(pages[1].footer), "Page 4 of long.txt");
  const std::string printed = viewer_test::without_space(body_text(pages, false));
  const std::string whole = viewer_test::without_space(viewer_test::sjis_to_utf8(sjis));
  EXPECT_FALSE(printed.empty());
  EXPECT_NE(whole.find(printed), std::string::npos);
  EXPECT_NE(whole.find(printed), 0U);
}

TEST(SeveralJobs, FollowOneAnotherEachWithItsOwnSetUp) {
  std::string sjis;
  for (int i = 0; i < 5; ++i) sjis += viewer_test::sample_sjis();
  const std::string stream = viewer_test::print(
      {"-a0", "first.txt", "-ke", "-b3", "-3", "second.txt"},
      {{"first.txt", sjis}, {"second.txt", viewer_test::sjis_to(Encoding::EUC, sjis)}});
  const model::Interpretation run = model::interpret(stream);
  expect_clean(run);
  EXPECT_EQ(run.jobs, 2);
  std::vector<model::Sheet> first, second;
  for (const model::Sheet& sheet : run.sheets) {
    EXPECT_EQ(sheet.number, static_cast<int>(first.size() + second.size() + 1));
    (sheet.job == 1 ? first : second).push_back(sheet);
  }
  const std::string text = viewer_test::without_space(viewer_test::sjis_to_utf8(sjis));
  EXPECT_TRUE(viewer_test::same_text(viewer_test::without_space(body_text(
                                         check_sheets(first, a4_portrait, 1, "first.txt"), false)),
                                     text));
  EXPECT_TRUE(viewer_test::same_text(
      viewer_test::without_space(body_text(check_sheets(second, b4_three, 3, "second.txt"), false)),
      text));
}

// What people new to FolioSet print: a build log whose progress lines end in a bare CR, logs
// and files that hold escape sequences (one of them a printer command), UTF-8 text printed as
// Shift-JIS, the default, and long file names, some with kanji or control bytes. Each control
// byte prints in caret notation on the line's grid, every character lies inside its frame, the
// sheet keeps its format, and each footer, its title cut with "..." where the whole is too
// long, fits under its frame clear of the date and of the other footers. Bytes 80-9F of the
// input that form no character print as geta marks: no 8-bit control reaches the printer.
struct NewcomerCase {
  const char* name;
  const char* options;  // before the file's name, split at spaces
  std::string file;     // the file's name
  std::string text;     // its bytes
  const Layout* layout;
  std::size_t columns;
  std::string title;  // the title as it prints (UTF-8), cut or not; empty when not checked
  bool cut;
  std::string shown;  // what the body text holds, white space aside; empty when not checked
};
void PrintTo(const NewcomerCase& c, std::ostream* out) {
  *out << c.name;
}

std::string repeated(const std::string& text, int times) {
  std::string all;
  for (int i = 0; i < times; ++i) all += text;
  return all;
}

const std::string long_name =
    "2026-12-12_quarterly_financial_report_final_v3.1_reviewed_by_legal.txt";
const std::string build_log =
    "[  5%] Building CXX object src/a.o\r[ 10%] Building CXX object src/b.o\r"
    "[100%] Linking CXX executable tool\nmake: leaving directory\n";
const std::string escapes =
    "x\x1b[15;0;1py\n\x1b[31merror:\x1b[0m the build failed\nkana \x0e\x31\x32\x0f after\n";

// Seeded random bytes, Ctrl-Z aside (it may end a text), with a line end now and then and, for
// JIS, kanji runs opened and closed at random.
std::string random_text(unsigned seed, bool jis) {
  std::mt19937 random(seed);
  std::string text;
  while (text.size() < 6000) {
    const unsigned roll = random() % 100;
    if (roll < 2) {
      text += '\n';
    } else if (jis && roll < 4) {
      text += roll == 2 ? "\x1b$B" : "\x1b(B";
    } else {
      const char b = static_cast<char>(random() & 0xFF);
      if (b != '\x1a') text += b;
    }
  }
  return text;
}

// Lines that repeat a piece well past the width of a line, so that every line wraps.
std::string long_lines(const std::string& piece) {
  return repeated(repeated(piece, 30) + "\n", 8);
}

const NewcomerCase newcomer_cases[] = {
    {"bare_cr_build_log", "", "build.log", repeated(build_log, 40), &a4_landscape, 2, "build.log",
     false, "[5%]BuildingCXXobjectsrc/a.o^M[10%]BuildingCXXobjectsrc/b.o^M[100%]Linking"},
    {"escape_sequences", "", "log\x1b[14;0;0p.txt", repeated(escapes, 30), &a4_landscape, 2,
     "log^[[14;0;0p.txt", false, "x^[[15;0;1py^[[31merror:^[[0mthebuildfailedkana^N12^Oafter"},
    {"utf8_printed_as_shift_jis", "", "utf8.txt",
     viewer_test::sjis_to_utf8(repeated(viewer_test::sample_sjis(), 3)), &a4_landscape, 2,
     "utf8.txt", false, "FolioSetsample:ashortlisting"},
    {"long_name_three_columns", "-a3", long_name, repeated(viewer_test::sample_sjis(), 4),
     &a4_landscape, 3, long_name, true, ""},
    {"long_name_b4_three_small", "-b3 -fs", long_name + long_name,
     repeated(viewer_test::sample_sjis(), 4), &b4_three, 3, long_name + long_name, true, ""},
    {"kanji_name_jis", "-kj -a3", "\x1b$BF|K\\8l\x1b(B_notes.txt", "text\n", &a4_landscape, 3,
     "日本語_notes.txt", false, ""},
    {"long_kanji_name_jis", "-kj -a3",
     "\x1b$B" + repeated("F|K\\8l", 5) + "\x1b(B_quarterly_report.txt",
     viewer_test::sjis_to(Encoding::JIS, viewer_test::sample_sjis()), &a4_landscape, 3,
     repeated("日本語", 5) + "_quarterly_report.txt", true, ""},
    {"utf8_name_printed_as_shift_jis", "-a3", "四半期決算報告書_最終版_法務確認済み_経理部.txt",
     "text\n", &a4_landscape, 3, "", false, ""},
    // Bytes with no character or a pair cut short, each taking the columns FolioSet counts.
    {"odd_bytes_shift_jis", "", "odd.txt", long_lines("\xa0\x80\xfd\xfe\xff\x93z\x81\r"),
     &a4_landscape, 2, "odd.txt", false, ""},
    {"odd_bytes_euc", "-ke", "odd.txt",
     long_lines("\x8e\xa0\xa0\xb0\xa0\x90\xa1\x80\x8e \x8e\xb1\xb0z"), &a4_landscape, 2, "odd.txt",
     false, ""},
    {"odd_bytes_jis", "-kj", "odd.txt",
     long_lines("\x8e\xb1\x90\xa1\xff\x1b$BF|\x7f\x01 F\x1b(B\x0e"), &a4_landscape, 2, "odd.txt",
     false, ""},
    {"binary_file_shift_jis", "", "a.out", random_text(1, false), &a4_landscape, 2, "a.out", false,
     ""},
    {"binary_file_euc", "-ke -fs", "a.out", random_text(2, false), &a4_landscape, 2, "a.out", false,
     ""},
    {"binary_file_jis", "-kj -3", "a.out", random_text(3, true), &a4_landscape, 2, "a.out", false,
     ""},
};

class Newcomer : public ::testing::TestWithParam<NewcomerCase> {};

TEST_P(Newcomer, PrintsEveryCharacterInsideItsFrameAndFootersThatFit) {
  const NewcomerCase& c = GetParam();
  std::vector<std::string> args;
  std::istringstream options(c.options);
  for (std::string option; options >> option;) args.push_back(option);
  args.push_back(c.file);
  const std::string stream = viewer_test::print(args, {{c.file, c.text}});
  const model::Interpretation job = model::interpret(stream);
  expect_clean(job);
  EXPECT_EQ(job.jobs, 1);
  const auto pages = check_sheets(job.sheets, *c.layout, c.columns, c.title, c.cut);
  const std::string body = viewer_test::without_space(body_text(pages, false));
  EXPECT_NE(body.find(c.shown), std::string::npos) << c.shown;
}

INSTANTIATE_TEST_SUITE_P(Inputs, Newcomer, ::testing::ValuesIn(newcomer_cases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
