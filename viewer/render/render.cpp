#include "render/render.h"

#include <cairo-pdf.h>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <memory>
#include <set>

namespace render {
namespace {

constexpr double points_per_unit = 72.0 / model::units_per_inch;
constexpr double pen_width = 20;  // 0.01 mm, lines and boxes

// Font families, first choice first; fontconfig falls back past them.
constexpr const char* ascii_family = "DejaVu Sans Mono,Liberation Mono,monospace";
constexpr const char* kanji_family = "IPAMincho,IPAexMincho,Noto Serif CJK JP,serif";

struct CairoDeleter {
  void operator()(cairo_t* cr) const { cairo_destroy(cr); }
  void operator()(cairo_surface_t* surface) const { cairo_surface_destroy(surface); }
  void operator()(PangoContext* context) const { g_object_unref(context); }
  void operator()(PangoLayout* layout) const { g_object_unref(layout); }
  void operator()(PangoFontDescription* font) const { pango_font_description_free(font); }
  void operator()(cairo_font_options_t* options) const { cairo_font_options_destroy(options); }
  void operator()(FcPattern* pattern) const { FcPatternDestroy(pattern); }
  void operator()(FcObjectSet* objects) const { FcObjectSetDestroy(objects); }
  void operator()(FcFontSet* fonts) const { FcFontSetDestroy(fonts); }
  void operator()(FcCharSet* characters) const { FcCharSetDestroy(characters); }
};
template <typename T>
using Owned = std::unique_ptr<T, CairoDeleter>;

// How far outside its sheet a line may reach and still be drawn (0.01 mm); cairo's fixed-point
// coordinates do not reach the far ends of the printer's. The clip to the sheet cuts the rest.
constexpr double drawing_margin = 5000;

// The code points of UTF-8 text as the model writes it.
std::vector<char32_t> code_points(const std::string& text) {
  std::vector<char32_t> points;
  for (std::size_t i = 0; i < text.size();) {
    const auto lead = static_cast<unsigned char>(text[i]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    char32_t point = length == 1 ? lead : lead & (0x3F >> (length - 1));
    for (std::size_t k = 1; k < length && i + k < text.size(); ++k) {
      point = point << 6 | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    points.push_back(point);
    i += length;
  }
  return points;
}

// Every character that some installed font has.
Owned<FcCharSet> installed_characters() {
  Owned<FcCharSet> all(FcCharSetCreate());
  Owned<FcPattern> any(FcPatternCreate());
  Owned<FcObjectSet> charset(FcObjectSetBuild(FC_CHARSET, nullptr));
  Owned<FcFontSet> fonts(FcFontList(nullptr, any.get(), charset.get()));
  for (int i = 0; fonts && i < fonts->nfont; ++i) {
    FcCharSet* characters = nullptr;
    if (FcPatternGetCharSet(fonts->fonts[i], FC_CHARSET, 0, &characters) == FcResultMatch) {
      FcCharSetMerge(all.get(), characters, nullptr);
    }
  }
  return all;
}

// The byte offset of code point `index` in UTF-8 text (its size when index is past the end).
std::size_t utf8_offset(const std::string& text, long long index) {
  std::size_t at = 0;
  for (; at < text.size(); ++at) {
    if ((static_cast<unsigned char>(text[at]) & 0xC0) != 0x80 && index-- == 0) break;
  }
  return at;
}

// The characters of a run that reach the sheet, or nothing when none does. Characters wholly off
// the sheet are dropped, so that no coordinate drawn lies far outside it; the clip to the sheet
// cuts those that cross its edges, as the printer prints only what lies on the paper.
std::optional<model::TextRun> visible_part(const model::Sheet& sheet, const model::TextRun& run) {
  if (run.pitch <= 0 || run.characters <= 0 || run.cells < run.characters || run.height <= 0) {
    return std::nullopt;
  }
  // Glyphs reach from about a height above the baseline to a fraction of it below.
  if (run.origin.y - run.height > sheet.format.height() || run.origin.y + run.height < 0) {
    return std::nullopt;
  }
  const model::Length advance = run.pitch * (run.cells / run.characters);
  const model::Length x = run.origin.x;
  const int width = sheet.format.width();
  // Character k covers [x + k * advance, x + (k + 1) * advance). A character that a rounding
  // error keeps at the edge is cut there by the clip.
  const double from_left = x >= 0 ? 0 : std::floor((-x).value() / advance.value());
  const double to_right = x >= width ? 0 : std::ceil((width - x).value() / advance.value());
  if (from_left >= std::min<double>(run.characters, to_right)) return std::nullopt;
  const int first = static_cast<int>(from_left);
  const int end = static_cast<int>(std::min<double>(run.characters, to_right));
  model::TextRun part = run;
  const std::size_t from = utf8_offset(run.text, first);
  part.text = run.text.substr(from, utf8_offset(run.text, end) - from);
  part.origin.x = x + advance * first;
  part.characters = end - first;
  part.cells = part.characters * (run.cells / run.characters);
  return part;
}

// Cuts a segment to the sheet and its margin (Liang-Barsky); false when nothing is left.
bool clip_segment(const model::Sheet& sheet, double& x1, double& y1, double& x2, double& y2) {
  const double low_x = -drawing_margin, high_x = sheet.format.width() + drawing_margin;
  const double low_y = -drawing_margin, high_y = sheet.format.height() + drawing_margin;
  const double dx = x2 - x1, dy = y2 - y1;
  double t0 = 0, t1 = 1;
  const double p[4] = {-dx, dx, -dy, dy};
  const double q[4] = {x1 - low_x, high_x - x1, y1 - low_y, high_y - y1};
  for (int k = 0; k < 4; ++k) {
    if (p[k] == 0) {
      if (q[k] < 0) return false;
      continue;
    }
    const double t = q[k] / p[k];
    if (p[k] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
  }
  if (t0 > t1) return false;
  const double ox = x1, oy = y1;
  x1 = ox + t0 * dx;
  y1 = oy + t0 * dy;
  x2 = ox + t1 * dx;
  y2 = oy + t1 * dy;
  return true;
}

double clamp_to_margin(double value, int extent) {
  return std::clamp(value, -drawing_margin, extent + drawing_margin);
}

void draw_lines(cairo_t* cr, const model::Sheet& sheet) {
  cairo_set_source_rgb(cr, 0, 0, 0);
  cairo_set_line_width(cr, pen_width);
  cairo_set_line_cap(cr, CAIRO_LINE_CAP_SQUARE);
  for (const model::Segment& segment : sheet.lines) {
    double x1 = segment.from.x.value(), y1 = segment.from.y.value();
    double x2 = segment.to.x.value(), y2 = segment.to.y.value();
    if (!clip_segment(sheet, x1, y1, x2, y2)) continue;
    cairo_move_to(cr, x1, y1);
    cairo_line_to(cr, x2, y2);
    cairo_stroke(cr);
  }
  for (const model::Box& box : sheet.boxes) {
    const double x1 =
        clamp_to_margin(std::min(box.corner.x, box.opposite.x).value(), sheet.format.width());
    const double x2 =
        clamp_to_margin(std::max(box.corner.x, box.opposite.x).value(), sheet.format.width());
    const double y1 =
        clamp_to_margin(std::min(box.corner.y, box.opposite.y).value(), sheet.format.height());
    const double y2 =
        clamp_to_margin(std::max(box.corner.y, box.opposite.y).value(), sheet.format.height());
    cairo_rectangle(cr, x1, y1, x2 - x1, y2 - y1);
    cairo_stroke(cr);
  }
}

// Sets text, characters of a run, at x: its glyphs are stretched or squeezed sideways so that
// the text covers exactly width, its baseline at the run's.
void set_text(cairo_t* cr, PangoContext* context, const model::TextRun& run,
              const std::string& text, double x, double width) {
  const double height = run.height.value(), baseline_y = run.origin.y.value();
  Owned<PangoFontDescription> font(pango_font_description_new());
  pango_font_description_set_family(
      font.get(), run.repertoire == model::Repertoire::ASCII ? ascii_family : kanji_family);
  pango_font_description_set_weight(font.get(), run.bold ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
  pango_font_description_set_absolute_size(font.get(), height * PANGO_SCALE);
  cairo_save(cr);
  cairo_translate(cr, x, baseline_y);
  pango_cairo_update_context(cr, context);
  Owned<PangoLayout> layout(pango_layout_new(context));
  pango_layout_set_font_description(layout.get(), font.get());
  pango_layout_set_text(layout.get(), text.data(), static_cast<int>(text.size()));
  PangoRectangle logical;
  pango_layout_get_extents(layout.get(), nullptr, &logical);
  const double natural = static_cast<double>(logical.width) / PANGO_SCALE;
  const double baseline =
      static_cast<double>(pango_layout_get_baseline(layout.get())) / PANGO_SCALE;
  // The layout keeps the metrics of the unscaled space; updating it to the scaled one would
  // make Pango place the glyphs at their natural advance again.
  if (natural > 0) cairo_scale(cr, width / natural, 1);
  cairo_move_to(cr, 0, -baseline);
  pango_cairo_show_layout(cr, layout.get());
  cairo_restore(cr);
}

// An empty box in each of count cells of advance from x, for characters that no installed font
// has: Pango's own stand-in, the code in hex in two rows, would reach into the line above.
void draw_missing(cairo_t* cr, const model::TextRun& run, double x, double advance,
                  std::size_t count) {
  const double height = run.height.value(), baseline_y = run.origin.y.value();
  cairo_set_line_width(cr, pen_width);
  for (std::size_t i = 0; i < count; ++i) {
    cairo_rectangle(cr, x + advance * (static_cast<double>(i) + 0.1), baseline_y - height * 0.8,
                    advance * 0.8, height * 0.9);
  }
  cairo_stroke(cr);
}

// How a character is drawn: not at all, in a font, or as an empty box.
enum class Ink { BLANK, FONT, MISSING };

// Sets one run of text so that it covers exactly its cells of the printer's pitch grid, its
// baseline at the run's origin. Characters that no installed font has are boxes in their cells.
void draw_text(cairo_t* cr, PangoContext* context, const model::TextRun& run,
               const FcCharSet* installed) {
  const double width = (run.pitch * run.cells).value();
  const double height = run.height.value();
  const double x = run.origin.x.value(), baseline_y = run.origin.y.value();
  if (height <= 0 || width <= 0) return;
  if (run.underline) {
    const double thickness = std::max(height * 0.05, 8.0);
    cairo_set_line_width(cr, thickness);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    const double y = baseline_y + height * 0.12;
    cairo_move_to(cr, x, y);
    cairo_line_to(cr, x + width, y);
    cairo_stroke(cr);
  }
  if (run.text.find_first_not_of(' ') == std::string::npos) return;
  const std::vector<char32_t> points = code_points(run.text);
  auto ink = [&](char32_t point) {
    if (point == U' ' || point == U'\u3000') return Ink::BLANK;
    return FcCharSetHasChar(installed, point) ? Ink::FONT : Ink::MISSING;
  };
  if (std::none_of(points.begin(), points.end(),
                   [&](char32_t point) { return ink(point) == Ink::MISSING; })) {
    set_text(cr, context, run, run.text, x, width);
    return;
  }
  // Every character of a run takes the same cells.
  const double advance = width / static_cast<double>(points.size());
  std::size_t start = 0;
  while (start < points.size()) {
    const Ink kind = ink(points[start]);
    std::size_t end = start + 1;
    while (end < points.size() && ink(points[end]) == kind) ++end;
    const double from_x = x + advance * static_cast<double>(start);
    if (kind == Ink::FONT) {
      const std::size_t from = utf8_offset(run.text, static_cast<long long>(start));
      const std::size_t to = utf8_offset(run.text, static_cast<long long>(end));
      set_text(cr, context, run, run.text.substr(from, to - from), from_x,
               advance * static_cast<double>(end - start));
    } else if (kind == Ink::MISSING) {
      draw_missing(cr, run, from_x, advance, end - start);
    }
    start = end;
  }
}

// Draws a sheet on a context whose user space is the sheet in 0.01 mm; nothing is drawn outside
// the sheet.
void draw_sheet(cairo_t* cr, const model::Sheet& sheet, const FcCharSet* installed) {
  cairo_rectangle(cr, 0, 0, sheet.format.width(), sheet.format.height());
  cairo_clip(cr);
  draw_lines(cr, sheet);
  Owned<PangoContext> context(pango_cairo_create_context(cr));
  Owned<cairo_font_options_t> options(cairo_font_options_create());
  cairo_font_options_set_hint_metrics(options.get(), CAIRO_HINT_METRICS_OFF);
  cairo_font_options_set_hint_style(options.get(), CAIRO_HINT_STYLE_NONE);
  pango_cairo_context_set_font_options(context.get(), options.get());
  pango_context_set_round_glyph_positions(context.get(), FALSE);
  cairo_set_source_rgb(cr, 0, 0, 0);
  for (const model::TextRun& run : sheet.texts) {
    if (const std::optional<model::TextRun> part = visible_part(sheet, run)) {
      draw_text(cr, context.get(), *part, installed);
    }
  }
}

std::string cairo_error(cairo_status_t status, const std::string& path) {
  return path + ": " + cairo_status_to_string(status);
}

Result render_pdf(const std::vector<model::Sheet>& sheets, const std::string& path,
                  const FcCharSet* installed) {
  Result result;
  Owned<cairo_surface_t> surface(cairo_pdf_surface_create(path.c_str(), 1, 1));
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    result.error = cairo_error(cairo_surface_status(surface.get()), path);
    return result;
  }
  cairo_pdf_surface_set_metadata(surface.get(), CAIRO_PDF_METADATA_CREATOR, "folioset-view");
  for (const model::Sheet& sheet : sheets) {
    cairo_pdf_surface_set_size(surface.get(), sheet.format.width() * points_per_unit,
                               sheet.format.height() * points_per_unit);
    Owned<cairo_t> cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), points_per_unit, points_per_unit);
    draw_sheet(cr.get(), sheet, installed);
    cairo_show_page(cr.get());
  }
  cairo_surface_finish(surface.get());
  if (cairo_surface_status(surface.get()) != CAIRO_STATUS_SUCCESS) {
    result.error = cairo_error(cairo_surface_status(surface.get()), path);
    return result;
  }
  result.files.push_back(path);
  return result;
}

std::string render_png(const model::Sheet& sheet, const std::string& path, int dpi,
                       const FcCharSet* installed) {
  const double scale = static_cast<double>(dpi) / model::units_per_inch;
  const int width = static_cast<int>(std::ceil(sheet.format.width() * scale));
  const int height = static_cast<int>(std::ceil(sheet.format.height() * scale));
  Owned<cairo_surface_t> surface(cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height));
  Owned<cairo_t> cr(cairo_create(surface.get()));
  cairo_set_source_rgb(cr.get(), 1, 1, 1);
  cairo_paint(cr.get());
  cairo_scale(cr.get(), scale, scale);
  draw_sheet(cr.get(), sheet, installed);
  cairo_surface_flush(surface.get());
  const cairo_status_t status = cairo_surface_write_to_png(surface.get(), path.c_str());
  return status == CAIRO_STATUS_SUCCESS ? "" : cairo_error(status, path);
}

std::string render_svg(const model::Sheet& sheet, const std::string& path,
                       const FcCharSet* installed) {
  Owned<cairo_surface_t> surface(cairo_svg_surface_create(path.c_str(),
                                                          sheet.format.width() * points_per_unit,
                                                          sheet.format.height() * points_per_unit));
  cairo_svg_surface_set_document_unit(surface.get(), CAIRO_SVG_UNIT_PT);
  {
    Owned<cairo_t> cr(cairo_create(surface.get()));
    cairo_scale(cr.get(), points_per_unit, points_per_unit);
    draw_sheet(cr.get(), sheet, installed);
  }
  cairo_surface_finish(surface.get());
  const cairo_status_t status = cairo_surface_status(surface.get());
  return status == CAIRO_STATUS_SUCCESS ? "" : cairo_error(status, path);
}

}  // namespace

std::vector<char32_t> uncovered_kanji(const std::vector<model::Sheet>& sheets) {
  std::vector<char32_t> kanji;
  std::set<char32_t> seen = {U' ', U'\u3000'};  // blanks need no glyph
  for (const model::Sheet& sheet : sheets) {
    for (const model::TextRun& run : sheet.texts) {
      if (run.repertoire != model::Repertoire::KANJI) continue;
      for (const char32_t point : code_points(run.text)) {
        if (seen.insert(point).second) kanji.push_back(point);
      }
    }
  }
  if (kanji.empty()) return kanji;
  const Owned<FcCharSet> installed = installed_characters();
  std::erase_if(kanji, [&](char32_t point) { return FcCharSetHasChar(installed.get(), point); });
  return kanji;
}

std::optional<Format> format_of(std::string_view path) {
  const std::size_t dot = path.rfind('.');
  if (dot == std::string_view::npos) return std::nullopt;
  std::string extension(path.substr(dot + 1));
  for (char& c : extension) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (extension == "pdf") return Format::PDF;
  if (extension == "png") return Format::PNG;
  if (extension == "svg") return Format::SVG;
  return std::nullopt;
}

std::vector<std::string> numbered_paths(const std::string& path, std::size_t count) {
  const std::size_t dot = path.rfind('.');
  const std::string stem = path.substr(0, dot);
  const std::string extension = dot == std::string::npos ? "" : path.substr(dot);
  const std::size_t digits = std::to_string(count).size();
  std::vector<std::string> paths;
  for (std::size_t n = 1; n <= count; ++n) {
    std::string number = std::to_string(n);
    number.insert(0, digits - number.size(), '0');
    paths.push_back(stem + "-" + number + extension);
  }
  return paths;
}

Result render_sheets(const std::vector<model::Sheet>& sheets, const std::string& path,
                     Format format, int dpi) {
  const Owned<FcCharSet> installed = installed_characters();
  if (format == Format::PDF) return render_pdf(sheets, path, installed.get());
  Result result;
  const std::vector<std::string> paths = numbered_paths(path, sheets.size());
  for (std::size_t i = 0; i < sheets.size(); ++i) {
    result.error = format == Format::PNG ? render_png(sheets[i], paths[i], dpi, installed.get())
                                         : render_svg(sheets[i], paths[i], installed.get());
    if (!result.error.empty()) return result;
    result.files.push_back(paths[i]);
  }
  return result;
}

}  // namespace render
