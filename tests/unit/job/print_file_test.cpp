// Each job's settings: the normalisation set-up applies and the plan made from the settings.
#include "job/print_file.h"

#include <gtest/gtest.h>

#include <string>

#include "job/settings.h"
#include "support/bytes.h"

namespace {

using encoding::KanjiCode;
using support::dcs;

// The set-up bytes of a job planned from `settings` after normalising them.
std::string set_up(job::JobSettings& settings) {
  // The caller's settings are normalised in place, so tests can inspect them after the call. The
  // plan gets an empty date stamp.
  job::normalise_settings(settings);
  support::MemoryPrinter printer;
  // Only the printer set-up is written, into the memory printer's output.
  lips::setup_printer(job::plan_job(settings, "").printer, printer.out);
  return printer.output();
}

TEST(NormaliseSettings, PageRangeIsRepaired) {
  // Each case is first sheet, last sheet and expected last sheet. A last sheet below the first
  // becomes the first sheet, so {5, 3} gives 5 and {2, -7} gives 2. A larger one stays, so {3, 5}
  // keeps 5.
  const int32_t cases[][3] = {{5, 3, 5}, {1, 0, 1}, {3, 5, 5}, {2, -7, 2}};
  for (const auto& c : cases) {
    job::JobSettings settings;
    settings.first_sheet = c[0];
    settings.last_sheet = c[1];
    job::normalise_settings(settings);
    EXPECT_EQ(settings.last_sheet, c[2]);
  }
}

TEST(NormaliseSettings, DumpModeForcesItsConfiguration) {
  job::JobSettings settings;
  settings.dump_mode = true;
  settings.paper = page::Paper::B4;
  settings.pages_per_sheet = 1;
  settings.landscape = false;
  settings.font_size = lips::FontSize::LARGE;
  settings.line_numbers = true;
  settings.kanji_code = KanjiCode::JIS;
  // set_up normalises before planning, so the assertions below see the forced dump configuration.
  const std::string bytes = set_up(settings);
  EXPECT_EQ(settings.paper, page::Paper::A4);
  EXPECT_TRUE(settings.landscape);
  EXPECT_EQ(settings.pages_per_sheet, 2);
  EXPECT_EQ(settings.font_size, lips::FontSize::MEDIUM);
  EXPECT_FALSE(settings.line_numbers);
  EXPECT_EQ(settings.kanji_code, KanjiCode::EUC) << "the two-page dump reads EUC for JIS";
  // The expected set-up sequence must begin at byte 3 of the output.
  EXPECT_EQ(
      bytes.find(dcs("21;240;2J") + "\x1b<\x0f" + dcs("zA1224M.N_USA") + "\x0e" + dcs("zK24M.J83")),
      3u);

  // A three-page dump keeps JIS as the code and produces a different set-up sequence.
  job::JobSettings three;
  three.dump_mode = true;
  three.pages_per_sheet = 3;
  three.kanji_code = KanjiCode::JIS;
  const std::string three_bytes = set_up(three);
  EXPECT_EQ(three.kanji_code, KanjiCode::JIS);
  EXPECT_EQ(three_bytes.find(dcs("21;240;1J") + "\x1b<\x0f" + dcs("zA1224M.N_USA") + "\x0e" +
                             dcs("zA1224M.KATA")),
            3u);
}

// The plan carries each setting to the layer that uses it: the input's code to the reader and
// the dump, the printer's code to set-up, the layout to both set-up and the page writer.
TEST(PlanJob, EachSettingReachesItsLayer) {
  struct Case {
    const char* name;
    KanjiCode code;
    lips::PrinterCode printer_code;
    page::Paper paper;
    bool landscape;
    int32_t pages_per_sheet;
    lips::PaperFormat format;
  };
  const Case cases[] = {
      {"default", KanjiCode::SJIS, lips::PrinterCode::SJIS, page::Paper::A4, true, 2,
       lips::PaperFormat::A4_LANDSCAPE},
      {"euc portrait", KanjiCode::EUC, lips::PrinterCode::EUC, page::Paper::A4, false, 1,
       lips::PaperFormat::A4_PORTRAIT},
      {"jis b4", KanjiCode::JIS, lips::PrinterCode::JIS, page::Paper::B4, true, 3,
       lips::PaperFormat::B4_LANDSCAPE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    job::JobSettings settings;
    settings.kanji_code = c.code;
    settings.paper = c.paper;
    settings.landscape = c.landscape;
    settings.pages_per_sheet = c.pages_per_sheet;
    // These values are the same in every case and must reach the plan unchanged.
    settings.tab_width = 7;
    settings.copies = 3;
    settings.first_sheet = 2;
    settings.last_sheet = 4;
    settings.title = "T";
    // The date stamp is passed through as given, newline included.
    const job::JobPlan plan = job::plan_job(settings, "date\n");
    EXPECT_EQ(plan.printer.code, c.printer_code);
    EXPECT_EQ(plan.printer.format, c.format);
    EXPECT_EQ(plan.printer.copies, 3);
    EXPECT_EQ(plan.reader.code, c.code);
    EXPECT_EQ(plan.reader.tab_width, 7);
    EXPECT_EQ(plan.code, c.code);
    EXPECT_EQ(plan.pages.layout.pages_per_sheet, c.pages_per_sheet);
    EXPECT_EQ(plan.pages.first_sheet, 2);
    EXPECT_EQ(plan.pages.last_sheet, 4);
    EXPECT_EQ(plan.pages.title, "T");
    EXPECT_EQ(plan.pages.date_stamp, "date\n");
    EXPECT_EQ(plan.input_mode, input::InputStream::Mode::TEXT);
  }
  job::JobSettings dump;
  dump.dump_mode = true;
  // Dump mode switches the input to RAW; every other plan here reads TEXT.
  EXPECT_EQ(job::plan_job(dump, "").input_mode, input::InputStream::Mode::RAW)
      << "a dump shows the file's true bytes";
}

}  // namespace
