// The drawn sheets read back: the PDF's text by poppler's pdftotext, page by page and frame by
// frame, the sheets' sizes, PNG pixels against the model's frames and lines, and the numbering
// of image files.
#include "render/render.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "lips/printer.h"
#include "sample_jobs.h"
#include "support/process.h"

namespace {

using viewer_test::Encoding;

constexpr double points_per_unit = 72.0 / 2540;

bool have_pdftotext() {
  return std::string(PDFTOTEXT_BIN) != "";
}

support::ProgramResult run(const std::string& binary, std::vector<std::string> args,
                           const std::string& cwd) {
  support::ProgramRun program;
  program.binary = binary;
  program.args = std::move(args);
  program.cwd = cwd;
  return support::run_program(program);
}

// The lines of a text with runs of white space made one space, trimmed, empty ones dropped.
std::vector<std::string> normal_lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line, '\n');) {
    std::string normal;
    for (char c : line) {
      const bool space = c == ' ' || c == '\t' || c == '\f' || c == '\r';
      if (space && !normal.empty() && normal.back() != ' ') normal += ' ';
      if (!space) normal += c;
    }
    while (!normal.empty() && normal.back() == ' ') normal.pop_back();
    if (!normal.empty()) lines.push_back(normal);
  }
  return lines;
}

// The text pdftotext reads inside a page's frame.
std::string text_in_frame(const std::string& pdf, int page, const lips::Box& frame) {
  const auto to_points = [](int units) {
    return std::to_string(std::lround(units * points_per_unit));
  };
  const int left = std::min(frame.corner.x, frame.opposite.x);
  const int top = std::min(frame.corner.y, frame.opposite.y);
  const int width = std::abs(frame.opposite.x - frame.corner.x);
  const int height = std::abs(frame.opposite.y - frame.corner.y);
  const support::ProgramResult result =
      run(PDFTOTEXT_BIN,
          {"-layout", "-r", "72", "-f", std::to_string(page), "-l", std::to_string(page), "-x",
           to_points(left), "-y", to_points(top), "-W", to_points(width), "-H", to_points(height),
           pdf, "-"},
          "");
  EXPECT_EQ(result.status, 0) << result.err;
  return result.out;
}

std::vector<lips::Box> frames_left_to_right(const lips::Sheet& sheet) {
  std::vector<lips::Box> frames = sheet.boxes;
  std::sort(frames.begin(), frames.end(),
            [](const auto& a, const auto& b) { return a.corner.x < b.corner.x; });
  return frames;
}

// A job in one column of 66 lines, wide enough for every line of the sample: each PDF page
// gives back its 66 lines of the input, in order.
TEST(PdfText, GivesBackTheLinesOfEachPage) {
  if (!have_pdftotext()) GTEST_SKIP() << "pdftotext is not installed";
  support::TempDir dir;
  std::string sjis;
  for (int i = 0; i < 5; ++i) sjis += viewer_test::sample_sjis();
  const std::string stream = viewer_test::print({"-a1", "in.txt"}, {{"in.txt", sjis}});
  dir.write("job.lips", stream);
  ASSERT_EQ(run(VIEWER_BIN, {"-o", "job.pdf", "job.lips"}, dir.path()).status, 0);
  const lips::Interpretation job = lips::interpret(stream);
  ASSERT_EQ(job.sheets.size(), 2U);

  std::vector<std::string> input;
  std::istringstream in(viewer_test::sjis_to_utf8(sjis));
  for (std::string line; std::getline(in, line);) input.push_back(line);
  const std::size_t lines_per_page = 66;
  for (int page = 1; page <= 2; ++page) {
    const auto first = input.begin() + (page - 1) * static_cast<long>(lines_per_page);
    const auto last = page == 1 ? first + static_cast<long>(lines_per_page) : input.end();
    std::string expected;
    for (auto line = first; line != last; ++line) expected += *line + "\n";
    const std::string read =
        text_in_frame(dir.path() + "/job.pdf", page, job.sheets[page - 1].boxes[0]);
    EXPECT_EQ(normal_lines(read), normal_lines(expected)) << "page " << page;
  }
}

// Two pages a sheet, JIS text, LIPS III: frame by frame, the pages give back the input in order.
TEST(PdfText, GivesBackEveryFrameInOrder) {
  if (!have_pdftotext()) GTEST_SKIP() << "pdftotext is not installed";
  support::TempDir dir;
  std::string sjis;
  for (int i = 0; i < 10; ++i) sjis += viewer_test::sample_sjis();
  const std::string stream = viewer_test::print(
      {"-kj", "-3", "in.txt"}, {{"in.txt", viewer_test::sjis_to(Encoding::JIS, sjis)}});
  dir.write("job.lips", stream);
  ASSERT_EQ(run(VIEWER_BIN, {"-o", "job.pdf", "job.lips"}, dir.path()).status, 0);
  const lips::Interpretation job = lips::interpret(stream);
  ASSERT_GE(job.sheets.size(), 2U);
  std::string read;
  for (std::size_t s = 0; s < job.sheets.size(); ++s) {
    for (const lips::Box& frame : frames_left_to_right(job.sheets[s])) {
      const std::string page =
          text_in_frame(dir.path() + "/job.pdf", static_cast<int>(s + 1), frame);
      EXPECT_FALSE(normal_lines(page).empty());
      read += page;
    }
  }
  EXPECT_TRUE(viewer_test::same_text(viewer_test::without_space(read),
                                     viewer_test::without_space(viewer_test::sjis_to_utf8(sjis))));
}

// Each PDF page has the size and orientation of its sheet.
TEST(PdfPages, HaveTheSheetsSizes) {
  if (!have_pdftotext()) GTEST_SKIP() << "pdftotext is not installed";
  support::TempDir dir;
  const std::string sample = viewer_test::sample_sjis();
  dir.write("job.lips",
            viewer_test::print({"-a0", "a.txt", "-b2", "b.txt", "-a3", "c.txt"},
                               {{"a.txt", sample}, {"b.txt", sample}, {"c.txt", sample}}));
  ASSERT_EQ(run(VIEWER_BIN, {"-o", "job.pdf", "job.lips"}, dir.path()).status, 0);
  const support::ProgramResult boxes = run(PDFTOTEXT_BIN, {"-bbox", "job.pdf", "-"}, dir.path());
  const std::regex page_size(R"re(<page width="([0-9.]+)" height="([0-9.]+)")re");
  std::vector<std::pair<long, long>> sizes;
  for (auto m = std::sregex_iterator(boxes.out.begin(), boxes.out.end(), page_size);
       m != std::sregex_iterator(); ++m) {
    sizes.emplace_back(std::lround(std::stod((*m)[1]) / points_per_unit / 100),
                       std::lround(std::stod((*m)[2]) / points_per_unit / 100));
  }
  const std::vector<std::pair<long, long>> expected = {{210, 297}, {364, 257}, {297, 210}};
  EXPECT_EQ(sizes, expected);  // millimetres, width by height
}

// PNG pixels where the model puts ink: on every frame edge and in every line of text; and no
// ink right of a line's end or where the sheet holds nothing.
TEST(Png, InkLiesWhereTheModelPutsIt) {
  support::TempDir dir;
  const lips::Interpretation job = lips::interpret(
      viewer_test::print({"-fs", "in.txt"}, {{"in.txt", viewer_test::sample_sjis()}}));
  ASSERT_EQ(job.sheets.size(), 1U);
  const lips::Sheet& sheet = job.sheets[0];
  const int dpi = 100;
  const render::Result written =
      render::render_sheets(job.sheets, dir.path() + "/sheet.png", render::Format::PNG, dpi);
  ASSERT_EQ(written.error, "");
  ASSERT_EQ(written.files, std::vector<std::string>{dir.path() + "/sheet-1.png"});
  cairo_surface_t* image = cairo_image_surface_create_from_png(written.files[0].c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  const double scale = dpi / 2540.0;
  EXPECT_EQ(cairo_image_surface_get_width(image), std::lround(std::ceil(29700 * scale)));
  EXPECT_EQ(cairo_image_surface_get_height(image), std::lround(std::ceil(21000 * scale)));
  const unsigned char* data = cairo_image_surface_get_data(image);
  const int stride = cairo_image_surface_get_stride(image);
  const int width = cairo_image_surface_get_width(image);
  const int height = cairo_image_surface_get_height(image);
  auto dark = [&](int px, int py) {
    if (px < 0 || py < 0 || px >= width || py >= height) return false;
    const unsigned char* p = data + py * stride + px * 4;
    return p[0] + p[1] + p[2] < 3 * 160;
  };
  // Ink in a rectangle of the sheet (0.01 mm), edges included.
  auto ink = [&](double x1, double y1, double x2, double y2) {
    for (int py = static_cast<int>(std::floor(y1 * scale)); py <= std::ceil(y2 * scale); ++py) {
      for (int px = static_cast<int>(std::floor(x1 * scale)); px <= std::ceil(x2 * scale); ++px) {
        if (dark(px, py)) return true;
      }
    }
    return false;
  };
  ASSERT_EQ(sheet.boxes.size(), 1U);
  const lips::Box& frame = sheet.boxes[0];
  for (int k = 0; k <= 10; ++k) {
    const double y = frame.corner.y + (frame.opposite.y - frame.corner.y) * k / 10.0;
    const double x = frame.corner.x + (frame.opposite.x - frame.corner.x) * k / 10.0;
    EXPECT_TRUE(ink(frame.corner.x, y, frame.corner.x, y)) << "left edge at y=" << y;
    EXPECT_TRUE(ink(frame.opposite.x, y, frame.opposite.x, y)) << "right edge at y=" << y;
    EXPECT_TRUE(ink(x, frame.corner.y, x, frame.corner.y)) << "top edge at x=" << x;
    EXPECT_TRUE(ink(x, frame.opposite.y, x, frame.opposite.y)) << "bottom edge at x=" << x;
  }
  const double margin = 2 / scale;  // two pixels
  for (const lips::TextRun& run : sheet.texts) {
    if (run.text.find_first_not_of(' ') == std::string::npos) continue;
    const double top = run.origin.y - run.height * 0.7;
    EXPECT_TRUE(ink(run.origin.x, top, run.end_x(), run.origin.y)) << run.text;
    long long line_end = run.end_x();
    for (const lips::TextRun& other : sheet.texts) {
      if (other.origin.y == run.origin.y) line_end = std::max(line_end, other.end_x());
    }
    if (run.origin.y < frame.opposite.y) {
      EXPECT_FALSE(ink(line_end + margin, top, frame.opposite.x - margin, run.origin.y - margin))
          << "ink right of the line " << run.text;
    }
  }
  // The right half of the sheet holds no second page.
  EXPECT_FALSE(ink(frame.opposite.x + margin, frame.corner.y, 29700 - margin, 21000 - margin));
  cairo_surface_destroy(image);
}

TEST(Svg, OneFilePerSheetAtTheSheetsSize) {
  support::TempDir dir;
  const std::string sample = viewer_test::sample_sjis();
  dir.write("job.lips",
            viewer_test::print({"a.txt", "-b1", "b.txt"}, {{"a.txt", sample}, {"b.txt", sample}}));
  ASSERT_EQ(run(VIEWER_BIN, {"-o", "job.svg", "job.lips"}, dir.path()).status, 0);
  const std::string first = support::read_file(dir.path() + "/job-1.svg");
  const std::string second = support::read_file(dir.path() + "/job-2.svg");
  EXPECT_NE(first.find(R"(width="841.889764pt" height="595.275591pt")"), std::string::npos);
  EXPECT_NE(second.find(R"(width="1031.811024pt" height="728.503937pt")"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir.path() + "/job-3.svg"));
}

TEST(ImageFiles, AreNumberedToSortInSheetOrder) {
  struct Case {
    std::string path;
    std::size_t count;
    std::vector<std::string> names;
  } cases[] = {
      {"out.png", 1, {"out-1.png"}},
      {"dir.d/notes.svg", 2, {"dir.d/notes-1.svg", "dir.d/notes-2.svg"}},
      {"a.PNG",
       10,
       {"a-01.PNG", "a-02.PNG", "a-03.PNG", "a-04.PNG", "a-05.PNG", "a-06.PNG", "a-07.PNG",
        "a-08.PNG", "a-09.PNG", "a-10.PNG"}},
  };
  for (const Case& c : cases) EXPECT_EQ(render::numbered_paths(c.path, c.count), c.names);
  EXPECT_EQ(render::format_of("x.Pdf"), render::Format::PDF);
  EXPECT_EQ(render::format_of("x.pdf.txt"), std::nullopt);
}

}  // namespace
