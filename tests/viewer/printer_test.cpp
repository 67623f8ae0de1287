// The printer model on streams written out command by command: how text is decoded in each
// kanji code and placed on the pitch grid, which bytes are 8-bit controls, which commands it
// knows, and how jobs and sheets begin and end. The fonts' pitches are taken from FolioSet's own
// set-up sequences.
#include "model/printer.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "model/listing.h"
#include "sample_jobs.h"

namespace {

using model::Length;
using model::Refusal;
using viewer_test::Encoding;

const std::string esc = "\x1b";
std::string csi(const std::string& text) {
  return esc + "[" + text;
}
std::string dcs(const std::string& text) {
  return esc + "P" + text + esc + "\\";
}
const std::string si = "\x0f", so = "\x0e", ls2 = esc + "n";

// A LIPS II job start with the medium fonts: G0 ASCII, and kana and kanji in G1 and G2 (EUC
// puts kanji in G1), A4 landscape, G0 in use.
std::string job_start(Encoding code) {
  const std::string kana = "zA1224M.KATA", kanji = "zK24M.J83";
  std::string bytes =
      esc + "%@" + dcs(code == Encoding::EUC ? "21;240;2J" : "21;240;1J") + esc + "<";
  if (code == Encoding::SJIS) bytes += esc + "%0";
  bytes += si + dcs("zA1224M.N_USA");
  bytes += so + dcs(code == Encoding::EUC ? kanji : kana);
  bytes += ls2 + dcs(code == Encoding::EUC ? kana : kanji);
  return bytes + si + csi("15;0;0p");
}
const std::string job_end = dcs("0J");

std::string all_text(const model::Sheet& sheet) {
  std::string text;
  for (const model::TextRun& run : sheet.texts) text += run.text;
  return text;
}

struct DecodeCase {
  const char* name;
  Encoding code;
  std::string body;  // after a move to y=900 x=600
  std::string text;  // UTF-8
  int cells;
};
void PrintTo(const DecodeCase& c, std::ostream* out) {
  *out << c.name;
}

const DecodeCase decode_cases[] = {
    {"sjis_kanji", Encoding::SJIS, "\x93\xfa\x96\x7b", "日本", 4},
    {"sjis_kana", Encoding::SJIS, "\xb1\xdf", "ｱﾟ", 2},
    {"sjis_mixed", Encoding::SJIS,
     "A\x8a\xbf"
     "b",
     "A漢b", 4},
    {"sjis_pair_without_character", Encoding::SJIS, "\x85\x40", "〓", 2},
    // Bytes 80-9F that belong to a pair are text, not C1 controls.
    {"sjis_kanji_with_c1_bytes", Encoding::SJIS, "a\x93\x9b\x9f\x9c", "a筒沮", 5},
    {"sjis_lead_without_trail", Encoding::SJIS, "\xe0", "\xef\xbf\xbd", 1},
    {"euc_kanji", Encoding::EUC, "\xc6\xfc\xcb\xdc", "日本", 4},
    {"euc_kana_by_single_shift", Encoding::EUC,
     "A\x8e\xb1"
     "B\x8e\xa1",
     "AｱB｡", 4},
    {"euc_lead_without_trail", Encoding::EUC,
     "\xc6"
     "A",
     "\xef\xbf\xbd"
     "A",
     2},
    {"jis_kanji_by_locking_shift", Encoding::JIS, ls2 + "F|K\\" + si + "A", "日本A", 5},
    {"jis_kana_by_shift_out", Encoding::JIS, so + "12" + si + "3", "ｱｲ3", 3},
    {"jis_eight_bit_kana", Encoding::JIS, "\xb1\xb2", "ｱｲ", 2},
    {"jis_half_a_kanji", Encoding::JIS, ls2 + "F" + si, "\xef\xbf\xbd", 1},
    // What FolioSet prints for a character with no printable form: the geta mark of its code,
    // in JIS inside a kanji run; and a control byte in caret notation, plain ASCII.
    {"sjis_geta_mark", Encoding::SJIS, "a\x81\xacz", "a〓z", 4},
    {"euc_geta_mark", Encoding::EUC, "a\xa2\xaez", "a〓z", 4},
    {"jis_geta_mark_in_a_kanji_run", Encoding::JIS, "a" + ls2 + "F|\x22\x2e" + si + "z", "a日〓z",
     6},
    {"caret_notation", Encoding::SJIS, "x^[[15;0;1py^M", "x^[[15;0;1py^M", 14},
    // Bytes that stand for no character take the one cell FolioSet counts for them.
    {"sjis_a0", Encoding::SJIS, "a\xa0z", "a\xef\xbf\xbdz", 3},
    {"sjis_fd_to_ff", Encoding::SJIS, "\xfd\xfe\xff", "\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd", 3},
    {"euc_a0_is_a_blank", Encoding::EUC, "a\xa0z", "a z", 3},
    {"euc_pair_ending_in_a0", Encoding::EUC, "\xb0\xa0z", "〓z", 3},
    {"euc_ff", Encoding::EUC, "a\xff", "a\xef\xbf\xbd", 2},
};

class Decode : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(Decode, PlacesTheCharactersCellByCell) {
  const DecodeCase& c = GetParam();
  const model::Interpretation result =
      model::interpret(job_start(c.code) + csi("900;600f") + c.body + "\x0c" + job_end);
  EXPECT_TRUE(result.unknowns.empty());
  ASSERT_EQ(result.sheets.size(), 1U);
  const model::Sheet& sheet = result.sheets[0];
  EXPECT_EQ(all_text(sheet), c.text);
  int cells = 0;
  Length x = 600;
  for (const model::TextRun& run : sheet.texts) {
    EXPECT_EQ(run.origin.x, x) << "runs follow one another on the grid";
    EXPECT_EQ(run.origin.y, 900);
    EXPECT_EQ(run.pitch, 127);
    cells += run.cells;
    x = run.end_x();
  }
  EXPECT_EQ(cells, c.cells);
}

INSTANTIATE_TEST_SUITE_P(KanjiCodes, Decode, ::testing::ValuesIn(decode_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Bytes 80-9F outside any character of the job's code are C1 controls: 9B begins a control
// sequence, 90 a string that ST (9C or ESC \) ends, and each other byte is a control of its
// own. Each is unknown, reported at its offset and skipped: it takes no cell, and what it says
// (an underline, a font, the end of the job) is not done.
struct ControlCase {
  const char* name;
  Encoding code;
  std::string body;                                       // after a move to y=900 x=600
  std::vector<std::pair<std::size_t, Refusal>> unknowns;  // offset in the body, reason
  std::string text;                                       // UTF-8, what is drawn
  int cells;
};
void PrintTo(const ControlCase& c, std::ostream* out) {
  *out << c.name;
}

const std::string c1_csi = "\x9b", c1_dcs = "\x90", c1_st = "\x9c";

const ControlCase control_cases[] = {
    {"sjis_csi_in_text",
     Encoding::SJIS,
     "a" + c1_csi + "4mb",
     {{1, Refusal::EIGHT_BIT_SEQUENCE}},
     "ab",
     2},
    {"euc_csi_in_text",
     Encoding::EUC,
     "\xc6\xfc" + c1_csi + "4m\xcb\xdc",
     {{2, Refusal::EIGHT_BIT_SEQUENCE}},
     "日本",
     4},
    {"jis_csi_in_text",
     Encoding::JIS,
     "\xb1" + c1_csi + "1;4m\xb2",
     {{1, Refusal::EIGHT_BIT_SEQUENCE}},
     "ｱｲ",
     2},
    {"dcs_ended_by_c1_st",
     Encoding::SJIS,
     "a" + c1_dcs + "0J" + c1_st + "b",
     {{1, Refusal::EIGHT_BIT_STRING}},
     "ab",
     2},
    {"dcs_ended_by_esc_st",
     Encoding::EUC,
     c1_dcs + "zA1632M.N_USA" + esc + "\\" + "a",
     {{0, Refusal::EIGHT_BIT_STRING}},
     "a",
     1},
    {"esc_p_ended_by_c1_st",
     Encoding::JIS,
     esc + "P0J" + c1_st + "a",
     {{0, Refusal::EIGHT_BIT_STRING}},
     "a",
     1},
    // In Shift-JIS, 9C before a trail byte would be a kanji.
    {"st_alone", Encoding::SJIS, "a" + c1_st + " b", {{1, Refusal::EIGHT_BIT_CONTROL}}, "a b", 3},
    {"sjis_80", Encoding::SJIS, "\x80z", {{0, Refusal::EIGHT_BIT_CONTROL}}, "z", 1},
    {"sjis_lead_without_trail",
     Encoding::SJIS,
     "a\x93 \x81",
     {{1, Refusal::EIGHT_BIT_CONTROL}, {3, Refusal::EIGHT_BIT_CONTROL}},
     "a ",
     2},
    {"euc_single_shift_before_a_space",
     Encoding::EUC,
     "a\x8e z",
     {{1, Refusal::EIGHT_BIT_CONTROL}},
     "a z",
     3},
    {"euc_single_shift_before_a0",
     Encoding::EUC,
     "a\x8e\xa0z",
     {{1, Refusal::EIGHT_BIT_CONTROL}},
     "a z",
     3},
    {"euc_single_shift_at_the_end",
     Encoding::EUC,
     "a\x8e",
     {{1, Refusal::EIGHT_BIT_CONTROL}},
     "a",
     1},
    {"euc_single_shift_3",
     Encoding::EUC,
     "\x8f\xb0\xa1",
     {{0, Refusal::EIGHT_BIT_CONTROL}},
     "亜",
     2},
    {"euc_dcs_cut_by_a_pair",
     Encoding::EUC,
     c1_dcs + "\xa1z",
     {{0, Refusal::INCOMPLETE}},
     "\xef\xbf\xbdz",
     2},
    {"jis_has_no_single_shift",
     Encoding::JIS,
     "\x8e\xb1\x85\xa1",
     {{0, Refusal::EIGHT_BIT_CONTROL}, {2, Refusal::EIGHT_BIT_CONTROL}},
     "ｱ｡",
     2},
};

class EightBitControls : public ::testing::TestWithParam<ControlCase> {};

TEST_P(EightBitControls, AreUnknownAndNeverDrawn) {
  const ControlCase& c = GetParam();
  const std::string before = job_start(c.code) + csi("900;600f");
  const model::Interpretation result = model::interpret(before + c.body + "\x0c" + job_end);
  std::vector<std::pair<std::size_t, Refusal>> unknowns;
  for (const model::Unknown& unknown : result.unknowns) {
    unknowns.emplace_back(unknown.offset - before.size(), unknown.refused.why);
  }
  EXPECT_EQ(unknowns, c.unknowns);
  ASSERT_EQ(result.sheets.size(), 1U);
  EXPECT_EQ(result.jobs, 1);
  EXPECT_EQ(all_text(result.sheets[0]), c.text);
  int cells = 0;
  Length x = 600;
  for (const model::TextRun& run : result.sheets[0].texts) {
    EXPECT_EQ(run.origin.x, x) << "a control takes no cell";
    EXPECT_EQ(run.pitch, 127) << "a font assigned by an 8-bit string is not used";
    EXPECT_FALSE(run.bold || run.underline) << "an 8-bit control sequence is not obeyed";
    cells += run.cells;
    x = run.end_x();
  }
  EXPECT_EQ(cells, c.cells);
}

INSTANTIATE_TEST_SUITE_P(KanjiCodes, EightBitControls, ::testing::ValuesIn(control_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// The fonts' pitch (0.01 mm a half-width cell, a kanji takes two) and character height that
// FolioSet's set-up gives each size in either mode and kanji code.
struct FontCase {
  const char* name;
  std::vector<std::string> args;
  Encoding code;
  Length pitch;
  Length height;
};
void PrintTo(const FontCase& c, std::ostream* out) {
  *out << c.name;
}

// Exactly: 20, 15 and 30 characters an inch, 1/6, 2/9 and 1/9 inch high.
const Length medium_pitch = 127, large_pitch = Length::ratio(508, 3),     // 169.33
    small_pitch = Length::ratio(254, 3);                                  // 84.67
const Length medium_height = 254, large_height = Length::ratio(1016, 3),  // 338.67
    small_height = Length::ratio(508, 3);                                 // 169.33

const FontCase font_cases[] = {
    {"medium", {}, Encoding::SJIS, medium_pitch, medium_height},
    {"large", {"-fl"}, Encoding::SJIS, large_pitch, large_height},
    {"small", {"-fs"}, Encoding::SJIS, small_pitch, small_height},
    {"lips3_medium", {"-3"}, Encoding::SJIS, medium_pitch, medium_height},
    {"lips3_large", {"-3", "-fl"}, Encoding::SJIS, large_pitch, large_height},
    {"lips3_small", {"-3", "-fs"}, Encoding::SJIS, small_pitch, small_height},
    {"euc_small", {"-ke", "-fs"}, Encoding::EUC, small_pitch, small_height},
    {"euc_lips3_large", {"-ke", "-3", "-fl"}, Encoding::EUC, large_pitch, large_height},
    {"jis_large", {"-kj", "-fl"}, Encoding::JIS, large_pitch, large_height},
    {"jis_lips3_small", {"-kj", "-3", "-fs"}, Encoding::JIS, small_pitch, small_height},
};

class Fonts : public ::testing::TestWithParam<FontCase> {};

TEST_P(Fonts, GiveThePitchOfTheSize) {
  const FontCase& c = GetParam();
  std::vector<std::string> args = c.args;
  args.push_back("in.txt");
  const std::string input = viewer_test::sjis_to(c.code, "A\x8a\xbf\xb1\n");  // A, kanji, kana
  const model::Interpretation result =
      model::interpret(viewer_test::print(args, {{"in.txt", input}}));
  ASSERT_FALSE(result.sheets.empty());
  std::vector<const model::TextRun*> line;
  for (const model::TextRun& run : result.sheets[0].texts) {
    if (run.origin.y == result.sheets[0].texts[0].origin.y) line.push_back(&run);
  }
  ASSERT_EQ(line.size(), 3U);
  const model::Repertoire kinds[] = {model::Repertoire::ASCII, model::Repertoire::KANJI,
                                     model::Repertoire::KANA};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(line[i]->repertoire, kinds[i]);
    EXPECT_EQ(line[i]->pitch, c.pitch);
    EXPECT_EQ(line[i]->height, c.height);
  }
  EXPECT_EQ(line[1]->cells, 2);
  EXPECT_EQ(line[2]->origin.x, line[0]->origin.x + 3 * c.pitch);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Fonts, ::testing::ValuesIn(font_cases),
                         [](const auto& info) { return std::string(info.param.name); });

// Commands after a job start, and whether the printer knows them.
struct CommandCase {
  const char* name;
  std::string bytes;
  bool known;
};
void PrintTo(const CommandCase& c, std::ostream* out) {
  *out << c.name;
}

const CommandCase command_cases[] = {
    {"page_format_a4_portrait", csi("14;0;0p"), true},
    {"page_format_of_no_sheet", csi("16;0;0p"), false},
    {"position_with_one_number", csi("900f"), false},
    {"position_too_large", csi("1234567890;1f"), false},
    {"attributes", csi("1;4m") + csi("2m") + csi("24m"), true},
    {"unknown_attribute", csi("7m"), false},
    {"copies", csi("3v"), true},
    {"unknown_final_byte", csi("5x"), false},
    {"line_with_no_marked_point", csi(";1;;;}"), false},
    {"box_with_other_parameters", csi("2}"), false},
    {"bell", "\x07", false},
    {"character_set_designation", esc + "(I", false},
    {"string_terminator_alone", esc + "\\", false},
    {"font_of_an_unknown_set", dcs("zA1224M.XYZ"), false},
    {"unknown_string", dcs("hello"), false},
    {"kanji_pitch_after_a_locking_shift", ls2 + csi("?1000 K") + si, true},
    {"mode_entry_with_an_unknown_mode", dcs("41;240;1J"), false},
    {"incomplete_sequence", csi("12") + "\n", false},
};

class Commands : public ::testing::TestWithParam<CommandCase> {};

TEST_P(Commands, AreKnownOrReportedWithTheirOffset) {
  const CommandCase& c = GetParam();
  const std::string before = job_start(Encoding::SJIS);
  const model::Interpretation result = model::interpret(before + c.bytes + job_end);
  if (c.known) {
    EXPECT_TRUE(result.unknowns.empty()) << model::reason(result.unknowns[0].refused);
  } else {
    ASSERT_EQ(result.unknowns.size(), 1U);
    EXPECT_EQ(result.unknowns[0].offset, before.size());
  }
}

INSTANTIATE_TEST_SUITE_P(AfterJobStart, Commands, ::testing::ValuesIn(command_cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Jobs, NothingIsKnownOutsideAJob) {
  const model::Interpretation result =
      model::interpret("hello\x0c" + job_start(Encoding::SJIS) + job_end + csi("1m"));
  ASSERT_EQ(result.unknowns.size(), 3U);
  EXPECT_EQ(result.unknowns[0].offset, 0U);
  EXPECT_EQ(result.unknowns[1].offset, 5U);
  EXPECT_TRUE(result.sheets.empty());
}

TEST(Jobs, EachStartsAfreshAndSheetsAreCountedThroughTheStream) {
  const std::string first = job_start(Encoding::SJIS) + csi("900;600f") + "\x93\xfa" + "\x0c" +
                            csi("900;600f") + "x" + "\x0c" + job_end;
  const std::string second =
      job_start(Encoding::EUC) + csi("14;0;0p") + csi("900;600f") + "\xc6\xfc" + "\x0c" + job_end;
  const model::Interpretation result = model::interpret(first + second);
  EXPECT_TRUE(result.unknowns.empty());
  EXPECT_EQ(result.jobs, 2);
  ASSERT_EQ(result.sheets.size(), 3U);
  const int jobs[] = {1, 1, 2};
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(result.sheets[i].number, i + 1);
    EXPECT_EQ(result.sheets[i].job, jobs[i]);
  }
  EXPECT_EQ(all_text(result.sheets[0]), "日");
  EXPECT_EQ(all_text(result.sheets[2]), "日");
  EXPECT_EQ(result.sheets[0].format, (model::PageFormat{model::Paper::A4, true}));
  EXPECT_EQ(result.sheets[2].format, (model::PageFormat{model::Paper::A4, false}));
  EXPECT_EQ(result.sheets[2].format.width(), 21000);
  EXPECT_EQ(result.sheets[2].format.height(), 29700);
}

// A sheet that holds marks comes out when its job ends, when the stream ends, or when the next
// job starts first; a job start resets the printer and ejects nothing else, so a job that
// places nothing gives no sheet. A form feed ejects the sheet whatever it holds.
TEST(Jobs, ASheetLeftOpenComesOutAtTheEndOfItsJobOrOfTheStream) {
  const std::string start = job_start(Encoding::SJIS), marked = csi("900;600f") + "x";
  const struct Case {
    const char* name;
    std::string stream;
    std::vector<int> jobs;  // of the sheets that come out, in order
  } cases[] = {
      {"job_ends", start + marked + job_end, {1}},
      {"stream_ends", start + marked, {1}},
      {"next_job_starts", start + marked + start, {1}},
      {"job_without_marks", start + job_end, {}},
      {"second_job_start_before_any_text", start + start + marked + job_end, {2}},
      {"form_feed_on_a_blank_sheet", start + "\x0c" + job_end, {1}},
  };
  for (const Case& c : cases) {
    const model::Interpretation result = model::interpret(c.stream);
    EXPECT_TRUE(result.unknowns.empty()) << c.name;
    std::vector<int> jobs;
    for (const model::Sheet& sheet : result.sheets) jobs.push_back(sheet.job);
    EXPECT_EQ(jobs, c.jobs) << c.name;
  }
}

TEST(Graphics, LinesAndBoxesRunFromTheMarkedPointToThePosition) {
  const model::Interpretation result = model::interpret(
      job_start(Encoding::SJIS) + csi("400;450f") + csi("{") + csi("18860;14310f") + csi("}") +
      csi("200;14270f") + csi("{") + csi("300;14370f") + csi(";1;;;}") + "\x0c" + job_end);
  ASSERT_EQ(result.sheets.size(), 1U);
  const model::Sheet& sheet = result.sheets[0];
  ASSERT_EQ(sheet.boxes.size(), 1U);
  EXPECT_EQ(sheet.boxes[0].corner, (model::Point{400, 450}));
  EXPECT_EQ(sheet.boxes[0].opposite, (model::Point{18860, 14310}));
  ASSERT_EQ(sheet.lines.size(), 1U);
  EXPECT_EQ(sheet.lines[0].from, (model::Point{200, 14270}));
  EXPECT_EQ(sheet.lines[0].to, (model::Point{300, 14370}));
}

TEST(Attributes, MarkTheFooterBoldAndUnderlined) {
  const model::Interpretation result =
      model::interpret(job_start(Encoding::SJIS) + csi("19260;650f") + "date\r\n" + csi("4m") +
                       csi("?25h") + csi("1m") + csi("19260;12205f") + "Page 1" + csi("?25l") +
                       csi("2m") + csi("24m") + "x" + "\x0c" + job_end);
  EXPECT_TRUE(result.unknowns.empty());
  ASSERT_EQ(result.sheets.size(), 1U);
  const auto& texts = result.sheets[0].texts;
  ASSERT_EQ(texts.size(), 3U);
  EXPECT_FALSE(texts[0].bold || texts[0].underline);
  EXPECT_TRUE(texts[1].bold && texts[1].underline);
  EXPECT_FALSE(texts[2].bold || texts[2].underline);
}

// A carriage return that FolioSet did not send as a line end takes the position back to the
// sheet's left edge, where the rest of the line prints over the margin; a line feed moves down
// by the height of the font in use and keeps the column.
TEST(Controls, ABareCarriageReturnGoesBackToTheSheetsLeftEdge) {
  const model::Interpretation result = model::interpret(
      job_start(Encoding::SJIS) + csi("900;600f") + "ab\rcd\nef" + "\x0c" + job_end);
  EXPECT_TRUE(result.unknowns.empty());
  ASSERT_EQ(result.sheets.size(), 1U);
  const auto& texts = result.sheets[0].texts;
  ASSERT_EQ(texts.size(), 3U);
  EXPECT_EQ(texts[0].origin, (model::Point{900, 600}));
  EXPECT_EQ(texts[1].text, "cd");
  EXPECT_EQ(texts[1].origin, (model::Point{900, 0}));
  EXPECT_EQ(texts[2].text, "ef");
  EXPECT_EQ(texts[2].origin, (model::Point{1154, 254}));
}

// A footer's title in kanji comes between ESC n and SI, cut or whole; it keeps the footer's
// attributes and its cells, and the text after SI is ASCII again.
TEST(Footers, AKanjiTitleBetweenShiftCodesKeepsTheFootersPlace) {
  struct Case {
    const char* name;
    std::string title;  // the bytes after "Page 1 of "
    std::string text;   // UTF-8
    int cells;
  } cases[] = {
      {"whole", ls2 + "F|K\\" + si + ".txt", "Page 1 of 日本.txt", 18},
      {"cut_in_kanji", ls2 + "F|K\\" + si + "...", "Page 1 of 日本...", 17},
      {"geta_and_caret", "a^I" + ls2 + "\x22\x2e" + si, "Page 1 of a^I〓", 15},
  };
  for (const Case& c : cases) {
    const model::Interpretation result = model::interpret(
        job_start(Encoding::JIS) + csi("4m") + csi("?25h") + csi("1m") + csi("19260;12205f") +
        "Page 1 of " + c.title + csi("?25l") + csi("2m") + csi("24m") + "\x0c" + job_end);
    EXPECT_TRUE(result.unknowns.empty()) << c.name;
    ASSERT_EQ(result.sheets.size(), 1U) << c.name;
    Length x = 12205;
    int cells = 0;
    for (const model::TextRun& run : result.sheets[0].texts) {
      EXPECT_TRUE(run.bold && run.underline) << c.name << ": " << run.text;
      EXPECT_EQ(run.origin.x, x) << c.name << ": " << run.text;
      EXPECT_EQ(run.repertoire, run.text == "日本" || run.text == "〓" ? model::Repertoire::KANJI
                                                                       : model::Repertoire::ASCII)
          << c.name << ": " << run.text;
      x = run.end_x();
      cells += run.cells;
    }
    EXPECT_EQ(all_text(result.sheets[0]), c.text) << c.name;
    EXPECT_EQ(cells, c.cells) << c.name;
  }
}

// Garbage never stops the printer: every byte is taken, and what it knows still prints.
TEST(AnyBytes, AreTakenWithoutHarm) {
  const std::string stream = viewer_test::print(
      {"-3", "-kj", "s.txt"},
      {{"s.txt", viewer_test::sjis_to(Encoding::JIS, viewer_test::sample_sjis())}});
  std::mt19937 random(99);
  for (int round = 0; round < 200; ++round) {
    std::string mutated = stream;
    for (int k = 0; k < 20; ++k) {
      const std::size_t at = random() % mutated.size();
      switch (random() % 3) {
        case 0:
          mutated[at] = static_cast<char>(random() & 0xFF);
          break;
        case 1:
          mutated.erase(at, random() % 12);
          break;
        default:
          mutated.insert(at, 1, "\x1b[P\\;0123456789\x0e\x0f"[random() % 17]);
          break;
      }
    }
    const model::Interpretation result = model::interpret(mutated);
    for (const model::Sheet& sheet : result.sheets) {
      for (const model::TextRun& run : sheet.texts) EXPECT_GT(run.cells, 0);
    }
  }
}

}  // namespace
