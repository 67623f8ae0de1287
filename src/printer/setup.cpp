/*
 * Builds the opening sequence of a job from its settings and fills the page geometry from fixed
 * tables. setup_printer first normalises the settings in place, because every choice after it
 * reads them. It then picks font names and size commands by settings.lips3 and font size, and
 * picks the frame and line grid by the layout that choose_layout derives. The three font
 * assignments end with G0 invoked.
 */
#include "printer/setup.h"

#include <cstdio>

namespace printer {
namespace {

using job::FontSize;
using job::KanjiCode;
using job::PaperSize;

// The fonts one job assigns: ascii goes to G0, and kana and kanji go to G1 and G2 in an order that
// the kanji code sets.
struct FontNames {
  const char* ascii;
  const char* kana;
  const char* kanji;
};

// Indexed by [lips3][font_size].
constexpr FontNames kFontNames[2][3] = {
    {{"zA1224M.N_USA", "zA1224M.KATA", "zK24M.J83"},
     {"zA1632M.N_USA", "zA1632M.KATA", "zK32M.J83"},
     {"zA1632M.N_USA", "zA1632M.KATA", "zK32M.J83"}},
    {{"zMincho-Medium-H.N_USA", "zMincho-Medium-H.KATA", "zMincho-Medium.J83"},
     {"zMincho-Medium-H.N_USA", "zMincho-Medium-H.KATA", "zMincho-Medium.J83"},
     {"zMincho-Medium-H.N_USA", "zMincho-Medium-H.KATA", "zMincho-Medium.J83"}},
};

// CSI size commands after a font name, none when empty; indexed by [lips3][font_size].
struct SizeCommands {
  const char* half_width[2];
  const char* kanji[2];
};
// With lips3 off, only SMALL sends size commands. Kanji fonts take `kanji`, and the ascii and kana
// fonts take `half_width`.
constexpr SizeCommands kSizeCommands[2][3] = {
    {{{nullptr, nullptr}, {nullptr, nullptr}},
     {{nullptr, nullptr}, {nullptr, nullptr}},
     {{"50;50 B", nullptr}, {"50;50 B", nullptr}}},
    {{{"?2000 K", "72 C"}, {"?1000 K", "72 C"}},
     {{"?1500 K", "96 C"}, {"?750 K", "96 C"}},
     {{"?3000 K", "48 C"}, {"?1500 K", "48 C"}}},
};

// Indexes the rows of kFrames and kGrids, so its order must match theirs.
enum Layout { A4_LANDSCAPE_1, A4_PORTRAIT, A4_2, A4_3, B4_1, B4_2, B4_3 };

struct LayoutFrame {
  const char* page_format;
  int32_t top_margin;
  int32_t column_origin[3];
  int32_t frame_width;
  int32_t frame_height;
};

// The frames of a sheet stand 100 apart: in A4_2, 450 + 13860 = 14310, and the second frame starts
// at 14410.
constexpr LayoutFrame kFrames[] = {
    {"15;0;0p", 400, {450}, 27720, 18460},
    {"14;0;0p", 300, {1300}, 18050, 27000},
    {"15;0;0p", 400, {450, 14410}, 13860, 18460},
    {"15;0;0p", 400, {150, 9630, 19110}, 9380, 18460},
    {"25;0;0p", 700, {1600}, 32400, 22700},
    {"25;0;0p", 700, {1600, 18500}, 15500, 22700},
    {"25;0;0p", 700, {1450, 12420, 23390}, 10770, 22700},
};

struct LineGrid {
  int32_t lines_per_page;
  int32_t chars_per_line;
  int32_t line_pitch;  // 0.01 mm
};

// Indexed by [layout][font_size]: MEDIUM, LARGE, SMALL.
constexpr LineGrid kGrids[][3] = {
    {{66, 216, 274}, {50, 162, 365}, {100, 324, 182}},
    {{97, 140, 275}, {73, 105, 367}, {146, 210, 183}},
    {{66, 107, 274}, {50, 80, 365}, {100, 161, 182}},
    {{66, 72, 274}, {50, 54, 365}, {100, 108, 182}},
    {{81, 253, 276}, {61, 190, 368}, {122, 380, 184}},
    {{81, 120, 276}, {61, 90, 368}, {122, 180, 184}},
    {{81, 83, 276}, {61, 62, 368}, {122, 125, 184}},
};

// B4 adds the column count to B4_1, so 3 columns give B4_3. On A4, landscape counts only with one
// column, and any count other than 1 or 2 gives A4_3.
Layout choose_layout(const job::JobSettings& settings) {
  if (settings.paper == PaperSize::B4) return static_cast<Layout>(B4_1 + settings.columns - 1);
  if (settings.columns == 1) return settings.landscape ? A4_LANDSCAPE_1 : A4_PORTRAIT;
  return settings.columns == 2 ? A4_2 : A4_3;
}

// SI and SO go out as bytes and ESC goes out as invoke_g2, choosing the set that the DCS font name
// binds to. Each non-null size command follows as a CSI.
void assign_font(PrinterStream& out, unsigned char shift, const char* name,
                 const char* const (&sizes)[2]) {
  if (shift == ESC) {
    out.invoke_g2();
  } else {
    out.put_byte(shift);
  }
  out.put_dcs(name);
  for (const char* size : sizes) {
    if (size != nullptr) out.put_csi(size);
  }
}

}  // namespace

// Start 5 with end 3 gives a range of 5 to 5. In a dump job, a column count other than 2 or 3
// becomes 2.
void normalise_settings(job::JobSettings& settings) {
  if (settings.start_page > settings.end_page) settings.end_page = settings.start_page;
  if (settings.dump_mode) {
    settings.line_numbers = false;
    settings.paper = PaperSize::A4;
    settings.landscape = true;
    settings.font_size = FontSize::MEDIUM;
    settings.char_pitch = 127;
    if (settings.columns != 2 && settings.columns != 3) settings.columns = 2;
    // Only the two-page dump has a kanji column, and it reads SJIS or EUC.
    if (settings.kanji_code == KanjiCode::JIS && settings.columns == 2) {
      settings.kanji_code = KanjiCode::EUC;
    }
  }
}

void setup_printer(job::JobSettings& settings, PrinterStream& out, PageGeometry& geometry) {
  normalise_settings(settings);
  const bool euc = settings.kanji_code == KanjiCode::EUC;
  const int mode = settings.lips3 ? 1 : 0;
  const int size = static_cast<int>(settings.font_size);

  out.put_string("\x1b%@");
  if (settings.lips3) {
    out.put_dcs(euc ? "31;300;2J" : "31;300;1J");
  } else {
    out.put_dcs(euc ? "21;240;2J" : "21;240;1J");
  }
  out.put_string("\x1b<");
  if (settings.kanji_code == KanjiCode::SJIS) out.put_string("\x1b%0");
  if (settings.lips3) out.put_csi("2 I");

  const FontNames& names = kFontNames[mode][size];
  const SizeCommands& sizes = kSizeCommands[mode][size];
  assign_font(out, SI, names.ascii, sizes.half_width);
  // G1 holds the kanji font for EUC and the kana font otherwise; G2 holds the other one.
  if (euc) {
    assign_font(out, SO, names.kanji, sizes.kanji);
    assign_font(out, ESC, names.kana, sizes.half_width);
  } else {
    assign_font(out, SO, names.kana, sizes.half_width);
    assign_font(out, ESC, names.kanji, sizes.kanji);
  }
  out.invoke_g0();

  const Layout layout = choose_layout(settings);
  // The kGrids row is indexed by the same size as the font tables, with the layout picking the
  // row.
  const LayoutFrame& frame = kFrames[layout];
  const LineGrid& grid = kGrids[layout][size];
  out.put_csi(frame.page_format);
  geometry.lines_per_page = grid.lines_per_page;
  geometry.chars_per_line = grid.chars_per_line;
  geometry.line_pitch = grid.line_pitch;
  geometry.top_margin = frame.top_margin;
  // Only the layout's columns are copied; later entries keep whatever the geometry held before.
  for (int column = 0; column < settings.columns; ++column) {
    geometry.column_origin[column] = frame.column_origin[column];
  }
  geometry.frame_width = frame.frame_width;
  geometry.frame_height = frame.frame_height;

  out.put_csi("11h");
  out.put_csi("?6 I");
  out.put_csi("?2h");
  out.put_csi("?1l");
  // One copy sends nothing. copies_text holds any int followed by its 'v'.
  if (settings.copies >= 2) {
    char copies_text[16];
    std::snprintf(copies_text, sizeof copies_text, "%dv", settings.copies);
    out.put_csi(copies_text);
  }
}

}  // namespace printer
