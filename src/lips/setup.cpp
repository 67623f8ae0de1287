/*
 * Writes the sequence that opens a job: a reset, the mode and kanji-code command, each character
 * set's font with its size commands, then the page format, fixed modes and the copy count. Two
 * tables indexed by LIPS III mode and font size give the font names and the CSI size commands.
 * assign_font pairs a shift code with a font name and its sizes. The sequence ends by invoking G0.
 */
#include "lips/setup.h"

#include <cstdio>

namespace lips {
namespace {

// The three fonts a job loads, for the alphanumeric, kana and kanji sets.
struct FontNames {
  const char* ascii;
  const char* kana;
  const char* kanji;
};

// Indexed by [lips3][font size].
constexpr FontNames kFontNames[2][3] = {
    {{"zA1224M.N_USA", "zA1224M.KATA", "zK24M.J83"},
     {"zA1632M.N_USA", "zA1632M.KATA", "zK32M.J83"},
     {"zA1632M.N_USA", "zA1632M.KATA", "zK32M.J83"}},
    {{"zMincho-Medium-H.N_USA", "zMincho-Medium-H.KATA", "zMincho-Medium.J83"},
     {"zMincho-Medium-H.N_USA", "zMincho-Medium-H.KATA", "zMincho-Medium.J83"},
     {"zMincho-Medium-H.N_USA", "zMincho-Medium-H.KATA", "zMincho-Medium.J83"}},
};

// CSI size commands after a font name, none when empty; indexed by [lips3][font size].
struct SizeCommands {
  const char* half_width[2];
  const char* kanji[2];
};
// A null entry sends nothing; for LIPS II only SMALL sends a command, the same one to every font.
constexpr SizeCommands kSizeCommands[2][3] = {
    {{{nullptr, nullptr}, {nullptr, nullptr}},
     {{nullptr, nullptr}, {nullptr, nullptr}},
     {{"50;50 B", nullptr}, {"50;50 B", nullptr}}},
    {{{"?2000 K", "72 C"}, {"?1000 K", "72 C"}},
     {{"?1500 K", "96 C"}, {"?750 K", "96 C"}},
     {{"?3000 K", "48 C"}, {"?1500 K", "48 C"}}},
};

// Page format commands, indexed by PaperFormat.
constexpr const char* kPaperFormats[] = {"15;0;0p", "14;0;0p", "25;0;0p"};

// put_shift sends the shift code even when the set is in force, then the font name, then each
// non-null size command in order.
void assign_font(PrinterStream& out, CharSet set, const char* name, const char* const (&sizes)[2]) {
  out.put_shift(set);
  out.put_dcs(name);
  for (const char* size : sizes) {
    if (size != nullptr) out.put_csi(size);
  }
}

}  // namespace

void setup_printer(const PrinterConfig& config, PrinterStream& out) {
  const bool euc = config.code == PrinterCode::EUC;
  const int mode = config.lips3 ? 1 : 0;
  // The enum's value is the table index: MEDIUM 0, LARGE 1, SMALL 2.
  const int size = static_cast<int>(config.font);

  out.put_string("\x1b%@");
  if (config.lips3) {
    out.put_dcs(euc ? "31;300;2J" : "31;300;1J");
  } else {
    out.put_dcs(euc ? "21;240;2J" : "21;240;1J");
  }
  out.put_string("\x1b<");
  // The DCS command above gives 2 for EUC and 1 for both SJIS and JIS; only SJIS adds this escape.
  if (config.code == PrinterCode::SJIS) out.put_string("\x1b%0");
  if (config.lips3) out.put_csi("2 I");

  const FontNames& names = kFontNames[mode][size];
  const SizeCommands& sizes = kSizeCommands[mode][size];
  assign_font(out, CharSet::G0, names.ascii, sizes.half_width);
  // G1 holds the kanji font for EUC and the kana font otherwise; G2 holds the other one.
  if (euc) {
    assign_font(out, CharSet::G1, names.kanji, sizes.kanji);
    assign_font(out, CharSet::G2, names.kana, sizes.half_width);
  } else {
    assign_font(out, CharSet::G1, names.kana, sizes.half_width);
    assign_font(out, CharSet::G2, names.kanji, sizes.kanji);
  }
  out.put_shift(CharSet::G0);

  out.put_csi(kPaperFormats[static_cast<int>(config.format)]);
  out.put_csi("11h");
  out.put_csi("?6 I");
  out.put_csi("?2h");
  out.put_csi("?1l");
  // One copy sends no command; three copies send the text "3v".
  if (config.copies >= 2) {
    char copies_text[16];
    // Sixteen bytes hold any int32 value, its 'v' and the terminator.
    std::snprintf(copies_text, sizeof copies_text, "%dv", config.copies);
    out.put_csi(copies_text);
  }
}

}  // namespace lips
