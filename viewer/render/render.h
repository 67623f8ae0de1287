// Draws the sheets of the printer model with cairo: a PDF of one page per sheet, or one PNG
// or SVG file per sheet. Text is set with Pango, so it stays real text in PDF and SVG.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/sheet.h"

namespace render {

enum class Format { PDF, PNG, SVG };

// The format named by a file name's extension (.pdf, .png, .svg, in any case).
std::optional<Format> format_of(std::string_view path);

// The file names of count numbered images: notes.png gives notes-1.png ... notes-9.png, or
// notes-01.png ... notes-12.png, so that they sort in sheet order.
std::vector<std::string> numbered_paths(const std::string& path, std::size_t count);

struct Result {
  std::string error;               // empty on success
  std::vector<std::string> files;  // the files written
};

// The Debian package of the font that kanji are drawn in first (kanji_family in render.cpp),
// which has every character of JIS X 0208.
inline constexpr const char* kanji_font_package = "fonts-ipafont-mincho";

// The characters of the sheets' kanji runs that no installed font has, each once, in the order
// met. These, like any character that no installed font has, are drawn as empty boxes; the rest
// in the first font of their family that has them, as fontconfig falls back.
std::vector<char32_t> uncovered_kanji(const std::vector<model::Sheet>& sheets);

// dpi is the resolution of PNG images; PDF and SVG are drawn in points at the sheet's size.
Result render_sheets(const std::vector<model::Sheet>& sheets, const std::string& path,
                     Format format, int dpi);

}  // namespace render
