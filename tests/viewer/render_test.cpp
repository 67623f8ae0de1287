// The drawn sheets read back: the PDF's text by poppler's pdftotext, page by page and frame by
// frame, the sheets' sizes, PNG pixels against the model's frames and lines, kanji drawn where
// no installed font has them, and the numbering of image files.
#include "render/render.h"

#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "model/printer.h"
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
std::string text_in_frame(const std::string& pdf, int page, const model::Box& frame) {
  const auto to_points = [](double units) {
    return std::to_string(std::lround(units * points_per_unit));
  };
  const double left = std::min(frame.corner.x, frame.opposite.x).value();
  const double top = std::min(frame.corner.y, frame.opposite.y).value();
  const double width = std::abs((frame.opposite.x - frame.corner.x).value());
  const double height = std::abs((frame.opposite.y - frame.corner.y).value());
  const support::ProgramResult result =
      run(PDFTOTEXT_BIN,
          {"-layout", "-r", "72", "-f", std::to_string(page), "-l", std::to_string(page), "-x",
           to_points(left), "-y", to_points(top), "-W", to_points(width), "-H", to_points(height),
           pdf, "-"},
          "");
  EXPECT_EQ(result.status, 0) << result.err;
  return result.out;
}

std::vector<model::Box> frames_left_to_right(const model::Sheet& sheet) {
  std::vector<model::Box> frames = sheet.boxes;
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
  const model::Interpretation job = model::interpret(stream);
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
  const model::Interpretation job = model::interpret(stream);
  ASSERT_GE(job.sheets.size(), 2U);
  std::string read;
  for (std::size_t s = 0; s < job.sheets.size(); ++s) {
    for (const model::Box& frame : frames_left_to_right(job.sheets[s])) {
      const std::string page =
          text_in_frame(dir.path() + "/job.pdf", static_cast<int>(s + 1), frame);
      EXPECT_FALSE(normal_lines(page).empty());
      read += page;
    }
  }
  EXPECT_TRUE(viewer_test::same_text(viewer_test::without_space(read),
                                     viewer_test::without_space(viewer_test::sjis_to_utf8(sjis))));
}

// A UTF-8 job comes back as its text: what has no form in the printer's code as its nearest
// spelling (e as e) or as the geta mark.
TEST(PdfText, Utf8JobGivesBackItsText) {
  if (!have_pdftotext()) GTEST_SKIP() << "pdftotext is not installed";
  support::TempDir dir;
  const std::string utf8 =
      "\xef\xbb\xbf東京の天気は晴れ。caf\xc3\xa9 と \xe2\x82\xac の話。\n"
      "絵文字\xf0\x9f\x98\x80と한は印字できない。\n"
      "半角カナ ﾊﾟｿｺﾝ、全角の記号 ＡＢＣ１２３。\n";
  const std::string stream = viewer_test::print({"-ku", "-a1", "in.txt"}, {{"in.txt", utf8}});
  dir.write("job.lips", stream);
  ASSERT_EQ(run(VIEWER_BIN, {"-o", "job.pdf", "job.lips"}, dir.path()).status, 0);
  const model::Interpretation job = model::interpret(stream);
  ASSERT_EQ(job.sheets.size(), 1U);
  const std::string read = text_in_frame(dir.path() + "/job.pdf", 1, job.sheets[0].boxes[0]);
  const std::vector<std::string> expected = {
      "東京の天気は晴れ。cafe と EUR の話。",
      "絵文字〓と〓は印字できない。",
      "半角カナ ﾊﾟｿｺﾝ、全角の記号 ＡＢＣ１２３。",
  };
  EXPECT_EQ(normal_lines(read), expected);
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
  // Each page reads <page width="W" height="H">, in points. (Scanned by hand: GCC 12 warns
  // falsely inside std::regex when building with the sanitizers.)
  const std::string page = "<page width=\"", height = "\" height=\"";
  std::vector<std::pair<long, long>> sizes;
  for (std::size_t at = boxes.out.find(page); at != std::string::npos;
       at = boxes.out.find(page, at + 1)) {
    const std::size_t width_at = at + page.size();
    const std::size_t height_at = boxes.out.find(height, width_at) + height.size();
    sizes.emplace_back(std::lround(std::stod(boxes.out.substr(width_at)) / points_per_unit / 100),
                       std::lround(std::stod(boxes.out.substr(height_at)) / points_per_unit / 100));
  }
  const std::vector<std::pair<long, long>> expected = {{210, 297}, {364, 257}, {297, 210}};
  EXPECT_EQ(sizes, expected);  // millimetres, width by height
}

// A sheet drawn as a PNG image, read back: whether a rectangle of the sheet holds ink.
class PngSheet {
 public:
  PngSheet(const std::string& path, int dpi)
      : image_(cairo_image_surface_create_from_png(path.c_str())), scale_(dpi / 2540.0) {}
  ~PngSheet() { cairo_surface_destroy(image_); }
  PngSheet(const PngSheet&) = delete;
  PngSheet& operator=(const PngSheet&) = delete;

  bool loaded() const { return cairo_surface_status(image_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(image_); }
  int height() const { return cairo_image_surface_get_height(image_); }
  double scale() const { return scale_; }  // pixels per 0.01 mm

  // Ink in a rectangle of the sheet (0.01 mm), edges included.
  bool ink(double x1, double y1, double x2, double y2) const {
    for (int py = static_cast<int>(std::floor(y1 * scale_)); py <= std::ceil(y2 * scale_); ++py) {
      for (int px = static_cast<int>(std::floor(x1 * scale_)); px <= std::ceil(x2 * scale_); ++px) {
        if (dark(px, py)) return true;
      }
    }
    return false;
  }

 private:
  bool dark(int px, int py) const {
    if (px < 0 || py < 0 || px >= width() || py >= height()) return false;
    const unsigned char* p =
        cairo_image_surface_get_data(image_) + py * cairo_image_surface_get_stride(image_) + px * 4;
    return p[0] + p[1] + p[2] < 3 * 160;
  }

  cairo_surface_t* image_;
  double scale_;
};

// PNG pixels where the model puts ink: on every frame edge and in every line of text; and no
// ink right of a line's end or where the sheet holds nothing.
TEST(Png, InkLiesWhereTheModelPutsIt) {
  support::TempDir dir;
  const model::Interpretation job = model::interpret(
      viewer_test::print({"-fs", "in.txt"}, {{"in.txt", viewer_test::sample_sjis()}}));
  ASSERT_EQ(job.sheets.size(), 1U);
  const model::Sheet& sheet = job.sheets[0];
  const int dpi = 100;
  const render::Result written =
      render::render_sheets(job.sheets, dir.path() + "/sheet.png", render::Format::PNG, dpi);
  ASSERT_EQ(written.error, "");
  ASSERT_EQ(written.files, std::vector<std::string>{dir.path() + "/sheet-1.png"});
  const PngSheet image(written.files[0], dpi);
  ASSERT_TRUE(image.loaded());
  EXPECT_EQ(image.width(), std::lround(std::ceil(29700 * image.scale())));
  EXPECT_EQ(image.height(), std::lround(std::ceil(21000 * image.scale())));
  auto ink = [&](double x1, double y1, double x2, double y2) { return image.ink(x1, y1, x2, y2); };
  ASSERT_EQ(sheet.boxes.size(), 1U);
  const double left = sheet.boxes[0].corner.x.value(), top = sheet.boxes[0].corner.y.value();
  const double right = sheet.boxes[0].opposite.x.value();
  const double bottom = sheet.boxes[0].opposite.y.value();
  for (int k = 0; k <= 10; ++k) {
    const double y = top + (bottom - top) * k / 10.0;
    const double x = left + (right - left) * k / 10.0;
    EXPECT_TRUE(ink(left, y, left, y)) << "left edge at y=" << y;
    EXPECT_TRUE(ink(right, y, right, y)) << "right edge at y=" << y;
    EXPECT_TRUE(ink(x, top, x, top)) << "top edge at x=" << x;
    EXPECT_TRUE(ink(x, bottom, x, bottom)) << "bottom edge at x=" << x;
  }
  const double margin = 2 / image.scale();  // two pixels
  for (const model::TextRun& run : sheet.texts) {
    if (run.text.find_first_not_of(' ') == std::string::npos) continue;
    const double baseline = run.origin.y.value();
    const double glyph_top = baseline - run.height.value() * 0.7;
    EXPECT_TRUE(ink(run.origin.x.value(), glyph_top, run.end_x().value(), baseline)) << run.text;
    model::Length line_end = run.end_x();
    for (const model::TextRun& other : sheet.texts) {
      if (other.origin.y == run.origin.y) line_end = std::max(line_end, other.end_x());
    }
    if (baseline < bottom) {
      EXPECT_FALSE(ink(line_end.value() + margin, glyph_top, right - margin, baseline - margin))
          << "ink right of the line " << run.text;
    }
  }
  // The right half of the sheet holds no second page.
  EXPECT_FALSE(ink(right + margin, top, 29700 - margin, 21000 - margin));
}

// A footer that starts or ends off the sheet prints the part that lies on it, cut at the sheet's
// edge; one wholly off the sheet prints nothing. The job's first footer is moved to x, below
// everything else on the sheet.
TEST(Png, TextAcrossTheSheetsEdgeIsCutThere) {
  const std::string name = "2026-12-12_quarterly_financial_report_final_v3.1_reviewed_by_legal.txt";
  const std::string stream = viewer_test::print({name}, {{name, viewer_test::sample_sjis()}});
  const std::string footer_start = "\x1b[?25h\x1b[1m\x1b[";
  const std::size_t position = stream.find(footer_start);
  ASSERT_NE(position, std::string::npos);
  const std::size_t from = position + footer_start.size();
  const std::size_t to = stream.find('f', from);
  constexpr int y = 20500;  // 0.01 mm, under the dates and above the sheet's bottom edge
  const struct Case {
    const char* name;
    long long x;  // 0.01 mm
  } cases[] = {
      {"starts_left_of_the_sheet", -8000},
      {"starts_a_kilometre_left", -99'000'000},
      {"ends_right_of_the_sheet", 28000},
  };
  for (const Case& c : cases) {
    std::string moved = stream;
    moved.replace(from, to - from, std::to_string(y) + ";" + std::to_string(c.x));
    const model::Interpretation job = model::interpret(moved);
    ASSERT_TRUE(job.unknowns.empty()) << c.name;
    ASSERT_EQ(job.sheets.size(), 1U) << c.name;
    std::vector<const model::TextRun*> footer;
    for (const model::TextRun& run : job.sheets[0].texts) {
      if (run.origin.y == y) footer.push_back(&run);
    }
    ASSERT_FALSE(footer.empty()) << c.name;
    ASSERT_EQ(footer.front()->origin.x, c.x) << c.name;
    const long long start = c.x, end = std::lround(footer.back()->end_x().value());
    const double height = footer.front()->height.value();
    support::TempDir dir;
    const int dpi = 100;
    const render::Result written =
        render::render_sheets(job.sheets, dir.path() + "/sheet.png", render::Format::PNG, dpi);
    ASSERT_EQ(written.error, "") << c.name;
    const PngSheet image(written.files[0], dpi);
    ASSERT_TRUE(image.loaded()) << c.name;
    const double top = y - height * 0.7, bottom = y + height * 0.2;
    const double margin = 2 / image.scale();  // two pixels
    const long long first = std::max(0LL, start), last = std::min(29700LL, end);
    if (first >= last) {
      EXPECT_FALSE(image.ink(0, top, 29700, bottom)) << c.name;
      continue;
    }
    for (long long x = first; x < last; x += 300) {
      EXPECT_TRUE(image.ink(x, top, std::min(x + 300, last), bottom)) << c.name << " at x=" << x;
    }
    if (first > margin) {
      EXPECT_FALSE(image.ink(0, top, first - margin, bottom)) << c.name;
    }
    EXPECT_FALSE(image.ink(last + margin, top, 29700, bottom)) << c.name;
  }
}

// The folder of the font that fontconfig gives for a family, or "" when it gives another.
std::string font_folder(const char* family) {
  FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(family));
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result;
  FcPattern* match = FcFontMatch(nullptr, pattern, &result);
  FcChar8* file = nullptr;
  FcChar8* found = nullptr;
  std::string folder;
  if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
      FcPatternGetString(match, FC_FAMILY, 0, &found) == FcResultMatch &&
      std::string(reinterpret_cast<const char*>(found)) == family) {
    folder = std::filesystem::path(reinterpret_cast<const char*>(file)).parent_path().string();
  }
  if (match) FcPatternDestroy(match);
  FcPatternDestroy(pattern);
  return folder;
}

// With fontconfig told of DejaVu's folder alone (FONTCONFIG_FILE), no font has kanji or kana. A
// drawing of a job that uses the kanji set is still made, with one warning on standard error
// that names the first kanji missing and the package whose font has them; each character
// missing is a box in its cells, inside its line. A job without kanji, a listing alone, and a
// kanji job with the fonts installed here give no warning.
TEST(Fonts, KanjiThatNoFontHasAreBoxesWithOneWarning) {
  const std::string dejavu = font_folder("DejaVu Sans Mono");
  if (dejavu.empty()) GTEST_SKIP() << "DejaVu Sans Mono is not installed";
  support::TempDir fonts;
  const std::string config = fonts.write(
      "fonts.conf",
      "<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n"
      "<fontconfig><dir>" +
          dejavu + "</dir><cachedir>" + fonts.path() + "/cache</cachedir></fontconfig>\n");
  // A line, a blank line, then kanji and kana; then enough kanji lines for a second sheet.
  std::string kanji = "a\n\n\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x95\xb6\x8f\xcd\xb1\xb2\n";
  for (int i = 0; i < 120; ++i) kanji += "\x93\xfa\x96\x7b\n";
  const std::string warning =
      "folioset-view: no installed font has kanji (U+65E5 U+672C U+8A9E U+306E ...); install "
      "fonts-ipafont-mincho\n";
  const struct Case {
    const char* name;
    std::string text;  // Shift-JIS, printed on A4 portrait, one page a sheet
    std::vector<std::string> args;
    bool only_dejavu;
    std::string err;
    std::vector<std::string> files;
    bool look = false;  // at the ink of the first sheet's kanji line
  } cases[] = {
      {"kanji_png", kanji, {"-o", "out.png"}, true, warning, {"out-1.png", "out-2.png"}, true},
      {"kanji_pdf", kanji, {"-o", "out.pdf"}, true, warning, {"out.pdf"}},
      {"no_kanji", "abc\n", {"-o", "out.png"}, true, "", {"out-1.png"}},
      {"listing_alone", kanji, {"-l"}, true, "", {}},
      {"installed_fonts", kanji, {"-o", "out.png"}, false, "", {"out-1.png", "out-2.png"}, true},
  };
  for (const Case& c : cases) {
    support::TempDir dir;
    const std::string stream = viewer_test::print({"-a0", "in.txt"}, {{"in.txt", c.text}});
    support::ProgramRun view;
    view.binary = VIEWER_BIN;
    view.args = c.args;
    view.args.push_back(dir.write("job.lips", stream));
    view.cwd = dir.path();
    if (c.only_dejavu) view.env.push_back("FONTCONFIG_FILE=" + config);
    const support::ProgramResult result = support::run_program(view);
    EXPECT_EQ(result.status, 0) << c.name;
    EXPECT_EQ(result.err, c.err) << c.name;
    for (const std::string& file : c.files) {
      EXPECT_FALSE(support::read_file(dir.path() + "/" + file).empty()) << c.name << ": " << file;
    }
    if (!c.look) continue;
    // The first sheet's kanji and kana line: ink in its cells and none in the blank line above.
    const model::Interpretation job = model::interpret(stream);
    ASSERT_FALSE(job.sheets.empty()) << c.name;
    const PngSheet image(dir.path() + "/out-1.png", 150);
    ASSERT_TRUE(image.loaded()) << c.name;
    const std::vector<model::TextRun>& runs = job.sheets[0].texts;
    const auto kana = std::find_if(runs.begin(), runs.end(), [](const model::TextRun& run) {
      return run.repertoire == model::Repertoire::KANA;
    });
    ASSERT_NE(kana, runs.end()) << c.name;
    const double baseline = kana->origin.y.value(), height = kana->height.value();
    const double margin = 2 / image.scale();  // two pixels
    for (const model::TextRun& run : runs) {
      if (run.origin.y != kana->origin.y) continue;
      const double left = run.origin.x.value(), right = run.end_x().value();
      for (int cell = 0; cell < run.characters; ++cell) {
        const double advance = (right - left) / run.characters;
        EXPECT_TRUE(image.ink(left + advance * cell, baseline - height * 0.7,
                              left + advance * (cell + 1), baseline))
            << c.name << ": " << run.text << ", character " << cell;
      }
      EXPECT_FALSE(
          image.ink(left, baseline - 2 * height + margin, right, baseline - height - margin))
          << c.name << ": " << run.text << " reaches into the line above";
    }
  }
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
