// Printer set-up: the sequence that opens each job, the normalised settings and the geometry.
#include <gtest/gtest.h>

#include "printer/setup.h"
#include "support/bytes.h"

namespace {

using job::FontSize;
using job::KanjiCode;
using job::PaperSize;
using support::csi;
using support::dcs;
using support::from_hex;

const std::string kDefaultSetUp = from_hex(
    "1B 25 40 1B 50 32 31 3B 32 34 30 3B 31 4A 1B 5C 1B 3C 1B 25 30 0F 1B 50 7A 41 31 32 32 34 4D"
    "2E 4E 5F 55 53 41 1B 5C 0E 1B 50 7A 41 31 32 32 34 4D 2E 4B 41 54 41 1B 5C 1B 6E 1B 50 7A 4B"
    "32 34 4D 2E 4A 38 33 1B 5C 0F 1B 5B 31 35 3B 30 3B 30 70 1B 5B 31 31 68 1B 5B 3F 36 20 49 1B"
    "5B 3F 32 68 1B 5B 3F 31 6C");

std::string set_up(job::JobSettings& settings, printer::PageGeometry* geometry = nullptr) {
  support::MemoryJob m;
  m.job.settings = settings;
  printer::setup_printer(m.job.settings, m.job.out, m.job.geometry);
  settings = m.job.settings;
  if (geometry != nullptr) *geometry = m.job.geometry;
  return m.output();
}

TEST(SetUp, DefaultSequenceAndGeometry) {
  job::JobSettings settings;
  printer::PageGeometry g;
  const std::string bytes = set_up(settings, &g);
  EXPECT_EQ(kDefaultSetUp.size(), 102u);
  EXPECT_BYTES_EQ(kDefaultSetUp, bytes);
  EXPECT_EQ(g.lines_per_page, 66);
  EXPECT_EQ(g.chars_per_line, 107);
  EXPECT_EQ(g.line_pitch, 274);
  EXPECT_EQ(g.top_margin, 400);
  EXPECT_EQ(g.column_origin[0], 450);
  EXPECT_EQ(g.column_origin[1], 14410);
  EXPECT_EQ(g.frame_width, 13860);
  EXPECT_EQ(g.frame_height, 18460);
}

TEST(SetUp, CopiesCloseTheSequence) {
  job::JobSettings settings;
  settings.copies = 2;
  EXPECT_BYTES_EQ(kDefaultSetUp + from_hex("1B 5B 32 76"), set_up(settings));
  settings.copies = 255;
  EXPECT_BYTES_EQ(kDefaultSetUp + csi("255v"), set_up(settings));
}

TEST(SetUp, Lips3EucSmall) {
  job::JobSettings settings;
  settings.lips3 = true;
  settings.kanji_code = KanjiCode::EUC;
  settings.font_size = FontSize::SMALL;
  settings.char_pitch = 85;
  const std::string expected =
      "\x1b%@" + dcs("31;300;2J") + "\x1b<" + csi("2 I") +                                  //
      "\x0f" + dcs("zMincho-Medium-H.N_USA") + csi("?3000 K") + csi("48 C") +               //
      "\x0e" + dcs("zMincho-Medium.J83") + csi("?1500 K") + csi("48 C") +                   //
      "\x1bn" + dcs("zMincho-Medium-H.KATA") + csi("?3000 K") + csi("48 C") + "\x0f" +      //
      csi("15;0;0p") + csi("11h") + csi("?6 I") + csi("?2h") + csi("?1l");
  EXPECT_BYTES_EQ(expected, set_up(settings));
}

// The font part of the sequence, from the first SI to the SI that closes it.
struct FontCase {
  bool lips3;
  KanjiCode code;
  FontSize size;
  std::string mode_entry;
  std::string fonts;
};

TEST(SetUp, FontsForEveryModeCodeAndSize) {
  const std::string ii_medium_sjis = "\x0f" + dcs("zA1224M.N_USA") + "\x0e" + dcs("zA1224M.KATA") +
                                     "\x1bn" + dcs("zK24M.J83") + "\x0f";
  const std::string ii_large_euc = "\x0f" + dcs("zA1632M.N_USA") + "\x0e" + dcs("zK32M.J83") +
                                   "\x1bn" + dcs("zA1632M.KATA") + "\x0f";
  const std::string b = csi("50;50 B");
  const std::string ii_small_jis = "\x0f" + dcs("zA1632M.N_USA") + b + "\x0e" +
                                   dcs("zA1632M.KATA") + b + "\x1bn" + dcs("zK32M.J83") + b + "\x0f";
  const std::string iii_medium_sjis =
      "\x0f" + dcs("zMincho-Medium-H.N_USA") + csi("?2000 K") + csi("72 C") + "\x0e" +
      dcs("zMincho-Medium-H.KATA") + csi("?2000 K") + csi("72 C") + "\x1bn" +
      dcs("zMincho-Medium.J83") + csi("?1000 K") + csi("72 C") + "\x0f";
  const std::string iii_large_jis =
      "\x0f" + dcs("zMincho-Medium-H.N_USA") + csi("?1500 K") + csi("96 C") + "\x0e" +
      dcs("zMincho-Medium-H.KATA") + csi("?1500 K") + csi("96 C") + "\x1bn" +
      dcs("zMincho-Medium.J83") + csi("?750 K") + csi("96 C") + "\x0f";
  const FontCase cases[] = {
      {false, KanjiCode::SJIS, FontSize::MEDIUM, dcs("21;240;1J") + "\x1b<\x1b%0", ii_medium_sjis},
      {false, KanjiCode::EUC, FontSize::LARGE, dcs("21;240;2J") + "\x1b<", ii_large_euc},
      {false, KanjiCode::JIS, FontSize::SMALL, dcs("21;240;1J") + "\x1b<", ii_small_jis},
      {true, KanjiCode::SJIS, FontSize::MEDIUM,
       dcs("31;300;1J") + "\x1b<\x1b%0" + csi("2 I"), iii_medium_sjis},
      {true, KanjiCode::JIS, FontSize::LARGE, dcs("31;300;1J") + "\x1b<" + csi("2 I"),
       iii_large_jis},
  };
  for (const FontCase& c : cases) {
    job::JobSettings settings;
    settings.lips3 = c.lips3;
    settings.kanji_code = c.code;
    settings.font_size = c.size;
    const std::string bytes = set_up(settings);
    const std::string head = "\x1b%@" + c.mode_entry + c.fonts;
    EXPECT_BYTES_EQ(head, bytes.substr(0, head.size()));
  }
}

struct LayoutCase {
  PaperSize paper;
  bool landscape;
  int columns;
  const char* page_format;
  int32_t top_margin;
  int32_t origins[3];
  int32_t frame_width;
  int32_t frame_height;
  int32_t grid[3][3];  // MEDIUM, LARGE, SMALL: lines, characters, pitch
};

TEST(SetUp, GeometryOfEveryLayoutAndSize) {
  const LayoutCase cases[] = {
      {PaperSize::A4, true, 1, "15;0;0p", 400, {450}, 27720, 18460,
       {{66, 216, 274}, {50, 162, 365}, {100, 324, 182}}},
      {PaperSize::A4, false, 1, "14;0;0p", 300, {1300}, 18050, 27000,
       {{97, 140, 275}, {73, 105, 367}, {146, 210, 183}}},
      {PaperSize::A4, false, 2, "15;0;0p", 400, {450, 14410}, 13860, 18460,
       {{66, 107, 274}, {50, 80, 365}, {100, 161, 182}}},
      {PaperSize::A4, true, 3, "15;0;0p", 400, {150, 9630, 19110}, 9380, 18460,
       {{66, 72, 274}, {50, 54, 365}, {100, 108, 182}}},
      {PaperSize::B4, false, 1, "25;0;0p", 700, {1600}, 32400, 22700,
       {{81, 253, 276}, {61, 190, 368}, {122, 380, 184}}},
      {PaperSize::B4, true, 2, "25;0;0p", 700, {1600, 18500}, 15500, 22700,
       {{81, 120, 276}, {61, 90, 368}, {122, 180, 184}}},
      {PaperSize::B4, true, 3, "25;0;0p", 700, {1450, 12420, 23390}, 10770, 22700,
       {{81, 83, 276}, {61, 62, 368}, {122, 125, 184}}},
  };
  for (const LayoutCase& c : cases) {
    for (int size = 0; size < 3; ++size) {
      job::JobSettings settings;
      settings.paper = c.paper;
      settings.landscape = c.landscape;
      settings.columns = c.columns;
      settings.font_size = static_cast<FontSize>(size);
      printer::PageGeometry g;
      const std::string bytes = set_up(settings, &g);
      SCOPED_TRACE(std::string(c.page_format) + " columns " + std::to_string(c.columns) +
                   " size " + std::to_string(size));
      EXPECT_NE(bytes.find(csi(c.page_format) + csi("11h")), std::string::npos);
      EXPECT_EQ(g.top_margin, c.top_margin);
      for (int k = 0; k < c.columns; ++k) EXPECT_EQ(g.column_origin[k], c.origins[k]);
      EXPECT_EQ(g.frame_width, c.frame_width);
      EXPECT_EQ(g.frame_height, c.frame_height);
      EXPECT_EQ(g.lines_per_page, c.grid[size][0]);
      EXPECT_EQ(g.chars_per_line, c.grid[size][1]);
      EXPECT_EQ(g.line_pitch, c.grid[size][2]);
    }
  }
}

TEST(SetUp, PageRangeIsRepaired) {
  const int32_t cases[][3] = {{5, 3, 5}, {1, 0, 1}, {3, 5, 5}, {2, -7, 2}};
  for (const auto& c : cases) {
    job::JobSettings settings;
    settings.start_page = c[0];
    settings.end_page = c[1];
    set_up(settings);
    EXPECT_EQ(settings.end_page, c[2]);
  }
}

TEST(SetUp, DumpModeForcesItsConfiguration) {
  job::JobSettings settings;
  settings.dump_mode = true;
  settings.paper = PaperSize::B4;
  settings.columns = 1;
  settings.landscape = false;
  settings.font_size = FontSize::LARGE;
  settings.char_pitch = 169;
  settings.line_numbers = true;
  settings.kanji_code = KanjiCode::JIS;
  const std::string bytes = set_up(settings);
  EXPECT_EQ(settings.paper, PaperSize::A4);
  EXPECT_TRUE(settings.landscape);
  EXPECT_EQ(settings.columns, 2);
  EXPECT_EQ(settings.font_size, FontSize::MEDIUM);
  EXPECT_EQ(settings.char_pitch, 127);
  EXPECT_FALSE(settings.line_numbers);
  EXPECT_EQ(settings.kanji_code, KanjiCode::EUC) << "the two-page dump reads EUC for JIS";
  EXPECT_EQ(bytes.find(dcs("21;240;2J") + "\x1b<\x0f" + dcs("zA1224M.N_USA") + "\x0e" +
                       dcs("zK24M.J83")),
            3u);

  job::JobSettings three;
  three.dump_mode = true;
  three.columns = 3;
  three.kanji_code = KanjiCode::JIS;
  const std::string three_bytes = set_up(three);
  EXPECT_EQ(three.kanji_code, KanjiCode::JIS);
  EXPECT_EQ(three_bytes.find(dcs("21;240;1J") + "\x1b<\x0f" + dcs("zA1224M.N_USA") + "\x0e" +
                             dcs("zA1224M.KATA")),
            3u);
}

TEST(SetUp, OnlyShiftJisSelectsItsCodeAndLips2MediumHasNoSizeCommands) {
  for (const KanjiCode code : {KanjiCode::EUC, KanjiCode::SJIS, KanjiCode::JIS}) {
    for (const FontSize size : {FontSize::MEDIUM, FontSize::LARGE}) {
      job::JobSettings settings;
      settings.kanji_code = code;
      settings.font_size = size;
      const std::string bytes = set_up(settings);
      const std::size_t sjis = bytes.find("\x1b<\x1b%0");
      EXPECT_EQ(sjis != std::string::npos, code == KanjiCode::SJIS);
      const std::size_t fonts = bytes.find("\x0f\x1bP");
      const std::size_t format = bytes.find(csi("15;0;0p"));
      EXPECT_EQ(bytes.substr(fonts, format - fonts).find("\x1b["), std::string::npos);
    }
  }
}

}  // namespace
