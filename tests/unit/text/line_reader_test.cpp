// The line reader: printed lines byte for byte, with and without line numbers, and a seeded
// random comparison with the reference line reader of tests/reference.
#include "text/line_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "input/stream.h"
#include "page/geometry.h"
#include "page/line_buffer.h"
#include "reference/line_reader_check.h"
#include "reference/line_reader_reference.h"
#include "support/bytes.h"

namespace {

using namespace std::string_literals;
using namespace std::string_view_literals;
using encoding::KanjiCode;

constexpr std::size_t kPrefix = 6;  // "0001: "

struct Reading {
  std::vector<std::string> lines;
  bool kanji_in_after_first = false;
  bool kanji_in_at_end = false;
};

struct ReaderSetup {
  KanjiCode kanji_code = KanjiCode::SJIS;
  int32_t tab_width = 4;
  int32_t line_width = 10;  // text columns; 0: the width the reader takes from chars_per_line
  bool line_numbers = false;
  int32_t chars_per_line = 0;  // half-width columns of a printed line, numbers included
};

// The stream and line buffer a driver keeps across its jobs; each reading is a job of its own,
// with a fresh reader over them.
struct JobObjects {
  input::InputStream input;
  page::LineBuffer line;
};

// Reads printed lines until read_line returns false (or `max_lines`, against a reader that
// never ends), then checks that it keeps returning false.
Reading read_all(JobObjects& job, std::string_view input, const ReaderSetup& setup,
                 std::size_t max_lines = 200) {
  job.input.attach_memory(input, /*regular=*/true, input::InputStream::Mode::TEXT);
  text::LineReader reader(job.input, job.line,
                          {.code = setup.kanji_code,
                           .tab_width = setup.tab_width,
                           .line_numbers = setup.line_numbers,
                           .chars_per_line = setup.chars_per_line});
  if (setup.line_width > 0) reader.set_line_width(setup.line_width);
  Reading reading;
  for (text::Read read;
       reading.lines.size() < max_lines && (read = reader.read_line()) != text::Read::END;) {
    reading.lines.push_back(reference::printed(job.line, read));
    if (reading.lines.size() == 1) reading.kanji_in_after_first = reader.kanji_in();
  }
  reading.kanji_in_at_end = reader.kanji_in();
  EXPECT_LT(reading.lines.size(), max_lines) << "the reader did not reach the end of the input";
  EXPECT_EQ(reader.read_line(), text::Read::END) << "a reader at the end must stay there";
  return reading;
}

void expect_lines(const std::vector<std::string>& expected,
                  const std::vector<std::string>& actual) {
  EXPECT_EQ(expected.size(), actual.size());
  for (std::size_t i = 0; i < std::min(expected.size(), actual.size()); ++i) {
    SCOPED_TRACE("printed line " + std::to_string(i));
    EXPECT_BYTES_EQ(expected[i], actual[i]);
  }
}

std::string repeat(std::string_view unit, std::size_t count) {
  std::string text;
  for (std::size_t i = 0; i < count; ++i) text += unit;
  return text;
}

// Tab width 4 and a text width of 10 unless a case says otherwise. The expected lines carry
// their numbered prefix; the same input without numbering must give the text parts alone.
// A reader per job: after the case's input, a second job reads `next_input` (the case's input
// again when it is empty) with a fresh reader over the same stream and line buffer, and must give
// `next_numbered` (the case's lines again when it is empty), whatever the first reader left.
struct Case {
  const char* name;
  std::string input;
  std::vector<std::string> numbered;
  KanjiCode kanji_code = KanjiCode::SJIS;
  int32_t tab_width = 4;
  int32_t line_width = 10;
  std::string next_input = {};
  std::vector<std::string> next_numbered = {};
};

const std::string kKanji = "\x30\x21\x30\x22\x30\x23\x30\x24\x30\x25\x30\x26";  // six JIS pairs

// clang-format off
const Case kCases[] = {
    // The basic behaviours, one each.
    {"tab_expands", "ab\tc\n"s, {"0001: ab  c"}},
    {"wide_line_wraps", "abcdefghijkl\n"s, {"0001: abcdefghij", "      kl"}},
    {"exact_width_takes_its_lf", "abcdefghij\nxy\n"s, {"0001: abcdefghij", "0002: xy"}},
    {"wide_pair_moves_whole", "abcdefghi\x82\xa0\n"s, {"0001: abcdefghi", "      \x82\xa0"}},
    {"tab_owes_continuation", "abcdefghi\tz\n"s, {"0001: abcdefghi ", "        z"}},
    {"ff_mid_line", "abc\fdef\n"s, {"0001: abc", "0001: \f", "0001: def"}},
    {"jis_shift_codes", "\x1b$B\x30\x21\x1b(Bx\n"s, {"0001: \x1bn\x30\x21\x0fx"}, KanjiCode::JIS},
    {"ff_takes_lf", "\f\na\n"s, {"0001: \f", "0002: a"}},

    // Ends of lines and of the input.
    {"empty_input", ""s, {}},
    {"empty_line", "\n"s, {"0001: "}},
    {"empty_lines_counted", "\n\nx"s, {"0001: ", "0002: ", "0003: x"}},
    {"no_final_lf", "ab"s, {"0001: ab"}},
    {"full_line_at_end", "abcdefghij"s, {"0001: abcdefghij"}},
    {"width_plus_one", "abcdefghijk\nz\n"s, {"0001: abcdefghij", "      k", "0002: z"}},
    {"full_line_then_ff", "abcdefghij\fx\n"s, {"0001: abcdefghij", "      \f", "0001: x"}},
    {"consecutive_ffs", "\f\f\fx"s, {"0001: \f", "0001: \f", "0001: \f", "0001: x"}},
    {"cr_alone_shows_as_caret", "a\rb\n"s, {"0001: a^Mb"}},
    {"cr_lf_is_lf", "a\r\nb\n"s, {"0001: a", "0002: b"}},
    {"nul_shows_as_caret", "a\0b\n"s, {"0001: a^@b"}},

    // Pairs.
    {"narrow_pair_fits_last_column", "abcdefghi\x8e\xb1\nz\n"s,
     {"0001: abcdefghi\x8e\xb1", "0002: z"}, KanjiCode::EUC},
    {"lead_before_lf_is_geta", "ab\x82\nc\n"s, {"0001: ab\x81\xac", "0002: c"}},
    {"lone_lead_at_end", "ab\x82"s, {"0001: ab\x81\xac"}},
    {"lone_lead_only", "\x82"s, {"0001: \x81\xac"}},
    {"lone_narrow_lead_only", "\x8e"s, {"0001: \xa2\xae"}, KanjiCode::EUC},
    {"lone_jis_lead_at_end", "x\x1b$B\x30"s, {"0001: x\x1bn\x22\x2e"}, KanjiCode::JIS},

    // Tabs.
    {"tab_at_stop_advances_full_width", "abcd\tz\n"s, {"0001: abcd    z"}},
    {"tab_reaching_stop_at_end_owes_nothing", "abcdefghi\tz\n"s,
     {"0001: abcdefghi ", "      z"}, KanjiCode::SJIS, 5},
    {"tab_owes_nothing_to_next_source_line", "abcdefghi\t\nz\n"s,
     {"0001: abcdefghi ", "0002: z"}},
    {"tab_owes_nothing_to_ff_line", "abcdefghi\t\fz\n"s,
     {"0001: abcdefghi ", "      \f", "0001: z"}},
    {"tab_owes_nothing_at_end", "abcdefghi\t"s, {"0001: abcdefghi "}},
    {"tab_stops_count_from_continuation_start", "abcdefghi\t\tz\n"s,
     {"0001: abcdefghi ", "          z"}},
    {"tab_width_one", "a\tb\n"s, {"0001: a b"}, KanjiCode::SJIS, 1},

    // Backspace removes the last stored character whole and never more.
    {"bs_replaces_byte", "a\bb\n"s, {"0001: b"}},
    {"bs_twice", "ab\b\bc\n"s, {"0001: c"}},
    {"bs_at_line_start_does_nothing", "\b\bx\n"s, {"0001: x"}},
    {"bs_removes_wide_pair", "a\x82\xa0\bb\n"s, {"0001: ab"}},
    {"bs_frees_both_columns", "abcdefg\x82\xa0\bhij\nz\n"s, {"0001: abcdefghij", "0002: z"}},
    {"bs_removes_narrow_pair", "a\x8e\xb1\bb\n"s, {"0001: ab"}, KanjiCode::EUC},
    {"bs_removes_carried_space", "abcdefghi\t\bz\n"s, {"0001: abcdefghi ", "       z"}},
    {"bs_after_kanji_in_does_nothing", "a\x1b$B\b\x30\x21\x1b(B\n"s,
     {"0001: a\x1bn\x30\x21\x0f"}, KanjiCode::JIS},
    {"bs_after_kanji_out_does_nothing", "\x1b$B\x30\x21\x1b(B\b\bx\n"s,
     {"0001: \x1bn\x30\x21\x0fx"}, KanjiCode::JIS},
    {"bs_removes_jis_pair_back_to_shift", "\x1b$B\x30\x21\x30\x22\b\x1b(B\n"s,
     {"0001: \x1bn\x30\x21\x0f"}, KanjiCode::JIS},

    // Form feeds and shift codes.
    {"ff_after_shift_code_ends_line", "\x1b$B\f\x30\x21\x1b(B\n"s,
     {"0001: \x1bn", "0001: \f", "0001: \x30\x21\x0f"}, KanjiCode::JIS},
    {"ff_after_removed_pair_is_ff_line", "\x82\xa0\b\fx"s, {"0001: \f", "0001: x"}},
    {"shift_codes_replace_each_other", "x\x1b$B\x1b(B\x1b$@\x30\x21\n"s,
     {"0001: x\x1bn\x30\x21"}, KanjiCode::JIS},
    {"kanji_out_replaces_kanji_out", "x\x1b(B\x1b(Jy\n"s, {"0001: x\x0fy"}, KanjiCode::JIS},
    {"shift_replaces_shift_after_removed_pair", "\x1b$B\x30\x21\b\x1b(Bx\n"s, {"0001: \x0fx"},
     KanjiCode::JIS},
    {"broken_escape_shows_as_caret", "\x1b$Ax\x1b(\n"s, {"0001: ^[$Ax^[("}, KanjiCode::JIS},

    // A kanji run wraps without a new shift code.
    {"jis_run_wraps", "\x1b$B"s + kKanji + "\x1b(Bz\n",
     {"0001: \x1bn" + kKanji.substr(0, 10), "      " + kKanji.substr(10) + "\x0fz"},
     KanjiCode::JIS},
    {"jis_run_wraps_one_column_short", "\x1b$B"s + kKanji + "\x1b(Bz\n",
     {"0001: \x1bn" + kKanji.substr(0, 8), "      " + kKanji.substr(8) + "\x0fz"},
     KanjiCode::JIS, 4, 9},

    // An input that ends inside a kanji run: the next job's reader starts outside it, so there
    // the backspace takes one byte (inside a run, "ab" would be one pair, removed whole).
    {"next_job_starts_outside_kanji_run", "x\x1b$B\x30\x21"s, {"0001: x\x1bn\x30\x21"},
     KanjiCode::JIS, 4, 10, "ab\bc\n"s, {"0001: ac"}},

    // A lead byte whose next byte its code's trail check refuses, or that ends the input, is
    // stored as the geta mark (Shift-JIS 81 AC, EUC A2 AE, two columns); the next byte is read
    // again as a character of its own.
    {"sjis_lead_before_lf", "abc\x9e\ndef\n"s, {"0001: abc\x81\xac", "0002: def"}},
    {"sjis_lead_before_control", "a\x82\x0e" "b\n"s, {"0001: a\x81\xac^Nb"}},
    {"sjis_lead_before_bare_cr", "\x82\rb\n"s, {"0001: \x81\xac^Mb"}},
    {"sjis_lead_before_cr_lf", "a\x82\r\nb\n"s, {"0001: a\x81\xac", "0002: b"}},
    {"sjis_lead_before_space", "\x82 x\n"s, {"0001: \x81\xac x"}},
    {"sjis_lead_before_del", "\x81\x7f\n"s, {"0001: \x81\xac^?"}},
    {"sjis_lead_as_trail", "\x82\x82\x82\n"s, {"0001: \x82\x82\x81\xac"}},
    // Trails 40 and FC are taken; FD (a single byte) and 3F are not. Ten columns: the LF belongs.
    {"sjis_trail_bounds", "\x81\x40\x81\xfc\x81\xfd\x81\x3f\nz\n"s,
     {"0001: \x81\x40\x81\xfc\x81\xac\x81\xac\x81\xac", "      ?", "0002: z"}},
    {"sjis_geta_moves_whole", "abcdefghi\x82\nz\n"s,
     {"0001: abcdefghi", "      \x81\xac", "0002: z"}},
    {"euc_narrow_lead_before_space", "\x8e\x20x\n"s, {"0001: \xa2\xae x"}, KanjiCode::EUC},
    // A0 is no half-width kana: SS2 is a geta mark, and so is the A0 read again after it.
    {"euc_narrow_lead_before_a0", "\x8e\xa0" "abcdef\n"s,
     {"0001: \xa2\xae\xa2\xae" "abcdef"}, KanjiCode::EUC},
    {"euc_narrow_lead_before_lf", "a\x8e\nb\n"s, {"0001: a\xa2\xae", "0002: b"}, KanjiCode::EUC},
    {"euc_narrow_lead_before_esc", "\x8e\x1b\n"s, {"0001: \xa2\xae^["}, KanjiCode::EUC},
    {"euc_wide_lead_before_ascii", "\xa4\x41\n"s, {"0001: \xa2\xae" "A"}, KanjiCode::EUC},
    {"euc_lead_as_trail_then_end", "\xa4\xa4\xa4"s, {"0001: \xa4\xa4\xa2\xae"}, KanjiCode::EUC},
    // A narrow lead fits the last column, its geta mark does not.
    {"euc_narrow_lead_geta_moves_whole", "abcdefghi\x8e\x20\n"s,
     {"0001: abcdefghi", "      \xa2\xae "}, KanjiCode::EUC},

    // JIS inside a kanji run: a pair is two bytes 21-7E. LF, FF, TAB and BS act as outside the
    // run, a space is a space, any other byte is the geta mark 22 2E; a cut pair's first byte is
    // a geta mark and the byte that cut it is read again.
    {"jis_lf_cuts_pair", "\x1b$B\x30\n\x30\x21\x1b(B\n"s,
     {"0001: \x1bn\x22\x2e", "0002: \x30\x21\x0f"}, KanjiCode::JIS},
    {"jis_ff_in_kanji_run", "\x1b$B\x30\x21\f\x30\x22\n"s,
     {"0001: \x1bn\x30\x21", "0001: \f", "0001: \x30\x22"}, KanjiCode::JIS},
    {"jis_tab_in_kanji_run", "\x1b$B\x30\x21\t\x30\x22\x1b(B\n"s,
     {"0001: \x1bn\x30\x21  \x30\x22\x0f"}, KanjiCode::JIS},
    {"jis_tab_cuts_pair", "\x1b$B\x30\t\x30\x21\n"s, {"0001: \x1bn\x22\x2e  \x30\x21"},
     KanjiCode::JIS},
    {"jis_bs_cuts_pair", "\x1b$B\x30\b\x30\x21\n"s, {"0001: \x1bn\x30\x21"}, KanjiCode::JIS},
    {"jis_bs_removes_geta", "\x1b$B\x01\b\x30\x21\n"s, {"0001: \x1bn\x30\x21"},
     KanjiCode::JIS},
    {"jis_cr_in_kanji_run", "\x1b$B\x30\x21\r\x30\x22\n"s,
     {"0001: \x1bn\x30\x21\x22\x2e\x30\x22"}, KanjiCode::JIS},
    {"jis_cr_lf_in_kanji_run", "\x1b$B\x30\x21\r\n\x30\x22\n"s,
     {"0001: \x1bn\x30\x21", "0002: \x30\x22"}, KanjiCode::JIS},
    {"jis_ctrl_z_in_kanji_run", "\x1b$B\x30\x21\x1a\x30\x22\n"s,
     {"0001: \x1bn\x30\x21\x22\x2e\x30\x22"}, KanjiCode::JIS},
    {"jis_nul_in_kanji_run", "\x1b$B\0\x1b(B\n"s, {"0001: \x1bn\x22\x2e\x0f"}, KanjiCode::JIS},
    {"jis_unknown_escape_in_kanji_run", "\x1b$B\x1bx\x21\n"s, {"0001: \x1bn\x22\x2ex\x21"},
     KanjiCode::JIS},
    {"jis_broken_escape_in_kanji_run", "\x1b$B\x1b$A\n"s, {"0001: \x1bn\x22\x2e$A"},
     KanjiCode::JIS},
    {"jis_escape_cuts_pair", "\x1b$B\x30\x1b(Bx\n"s, {"0001: \x1bn\x22\x2e\x0fx"},
     KanjiCode::JIS},
    {"jis_space_in_kanji_run", "\x1b$B\x30\x21 \x30\x22\n"s,
     {"0001: \x1bn\x30\x21 \x30\x22"}, KanjiCode::JIS},
    {"jis_space_cuts_pair", "\x1b$B\x30 \x30\x21\n"s, {"0001: \x1bn\x22\x2e \x30\x21"},
     KanjiCode::JIS},
    {"jis_del_first", "\x1b$B\x7f\x30\x21\n"s, {"0001: \x1bn\x22\x2e\x30\x21"},
     KanjiCode::JIS},
    {"jis_del_second", "\x1b$B\x30\x7f\x21\x21\n"s,
     {"0001: \x1bn\x22\x2e\x22\x2e\x21\x21"}, KanjiCode::JIS},
    {"jis_high_byte_first", "\x1b$B\x80\x30\x21\n"s, {"0001: \x1bn\x22\x2e\x30\x21"},
     KanjiCode::JIS},
    {"jis_high_byte_second", "\x1b$B\x30\xa1\x21\x21\n"s,
     {"0001: \x1bn\x22\x2e\x22\x2e\x21\x21"}, KanjiCode::JIS},
    {"jis_geta_moves_whole", "abcdefghi\x1b$B\x01\n"s,
     {"0001: abcdefghi\x1bn", "      \x22\x2e"}, KanjiCode::JIS},
    // Outside a kanji run a JIS text shows control bytes in caret notation like any code.
    {"jis_controls_outside_kanji_run", "\x1bx\x0e\x80\n"s, {"0001: ^[x^N\x1bn\x22\x2e\x0f"},
     KanjiCode::JIS},

    // An 8-bit byte that is no character of the job's code never reaches the printer (a printer
    // obeys 80-9F as controls): it is a geta mark, and the byte after it is read again.
    {"sjis_bytes_that_open_nothing", "\x80\xa0\xfd\xfe\xff\n"s,
     {"0001: \x81\xac\x81\xac\x81\xac\x81\xac\x81\xac"}},
    {"sjis_kana_and_c1_trail", "\xa1\xdf\x81\x9b\n"s, {"0001: \xa1\xdf\x81\x9b"}},
    {"sjis_8bit_csi", "a\x9b" "2J\n"s, {"0001: a\x81\xac" "2J"}},
    {"euc_c1_bytes", "\x80\x8d\x90\x9b\x9f\n"s,
     {"0001: \xa2\xae\xa2\xae\xa2\xae\xa2\xae\xa2\xae"}, KanjiCode::EUC},
    {"euc_c1_as_lead", "\x9b\xa1\xa1\n"s, {"0001: \xa2\xae\xa1\xa1"}, KanjiCode::EUC},
    {"euc_c1_as_trail", "\xb0\x9b" "2J\n"s, {"0001: \xa2\xae\xa2\xae" "2J"}, KanjiCode::EUC},
    {"euc_a0_and_ff", "\xa0\xff\xb0\xa0\n"s, {"0001: \xa2\xae\xa2\xae\xa2\xae\xa2\xae"},
     KanjiCode::EUC},
    {"euc_ss2_before_kanji_byte", "\x8e\xe0x\n"s, {"0001: \xa2\xae\xa2\xae" "x"},
     KanjiCode::EUC},
    {"euc_ss3_character_is_one_geta", "\x8f\xa1\xa1x\n"s, {"0001: \xa2\xae" "x"},
     KanjiCode::EUC},
    {"euc_ss3_before_ascii", "\x8f" "ab\n"s, {"0001: \xa2\xae" "ab"}, KanjiCode::EUC},
    {"euc_ss3_cut_after_one", "\x8f\xa1" "a\n"s, {"0001: \xa2\xae\xa2\xae" "a"}, KanjiCode::EUC},
    {"euc_ss3_before_lf", "\x8f\xa1\na\n"s, {"0001: \xa2\xae\xa2\xae", "0002: a"}, KanjiCode::EUC},
    {"euc_ss3_at_end", "a\x8f\xa1\xa1"s, {"0001: a\xa2\xae"}, KanjiCode::EUC},
    {"euc_ss3_moves_whole", "abcdefghi\x8f\xa1\xa1z\n"s, {"0001: abcdefghi", "      \xa2\xae" "z"},
     KanjiCode::EUC},
    {"euc_bs_removes_ss3_character", "a\x8f\xa1\xa1\bb\n"s, {"0001: ab"}, KanjiCode::EUC},
    {"jis_8bit_csi", "a\x9b" "2J\n"s, {"0001: a\x1bn\x22\x2e\x0f" "2J"}, KanjiCode::JIS},
    {"jis_kana_pass_outside_run", "\xa1\xdf\xa0\xe0\n"s,
     {"0001: \xa1\xdf\x1bn\x22\x2e\x0f\x1bn\x22\x2e\x0f"}, KanjiCode::JIS},
    {"jis_8bit_geta_after_run", "\x1b$B\x30\x21\x1b(B\x90\x1b$B\x30\x22\n"s,
     {"0001: \x1bn\x30\x21\x0f\x1bn\x22\x2e\x0f\x1bn\x30\x22"}, KanjiCode::JIS},
    {"jis_8bit_geta_moves_whole", "abcdefghi\x9b\n"s, {"0001: abcdefghi", "      \x1bn\x22\x2e\x0f"},
     KanjiCode::JIS},
    {"jis_bs_removes_8bit_geta", "a\x9b\bb\n"s, {"0001: ab"}, KanjiCode::JIS},

    // Other control bytes than TAB, LF, FF and BS, and DEL, are shown as ^ and the byte XOR 40,
    // two columns kept whole.
    {"caret_nul_cr_esc", "\0\r\x1b\n"s, {"0001: ^@^M^["}},
    {"caret_so_si_del", "\x0e\x0f\x7f\n"s, {"0001: ^N^O^?"}},
    {"caret_ctrl_z_inside_disk_file", "a\x1a" "b\n"s, {"0001: a^Zb"}},
    {"cr_before_cr_lf", "a\r\r\nb\n"s, {"0001: a^M", "0002: b"}},
    {"caret_printer_command", "x\x1b[15;0;1py\n"s, {"0001: x^[[15;0;1", "      py"}},
    {"caret_euc", "\x1b[1m\xa4\xa2\n"s, {"0001: ^[[1m\xa4\xa2"}, KanjiCode::EUC},
    {"caret_moves_whole", "abcdefghi\x01\nz\n"s, {"0001: abcdefghi", "      ^A", "0002: z"}},
    {"caret_fills_last_columns", "abcdefgh\x01\nz\n"s, {"0001: abcdefgh^A", "0002: z"}},
    {"bs_removes_caret", "a\x01\bb\n"s, {"0001: ab"}},
    {"bs_removes_geta", "a\x82\bb\n"s, {"0001: ab"}},
    {"bs_frees_caret_columns", "abcdefg\x01\bhij\nz\n"s, {"0001: abcdefghij", "0002: z"}},
};
// clang-format on

void PrintTo(const Case& c, std::ostream* os) {
  *os << c.name;
}

class LineReaderTable : public ::testing::TestWithParam<std::tuple<Case, bool>> {};

TEST_P(LineReaderTable, PrintsTheExpectedLines) {
  const auto& [c, numbered] = GetParam();
  const auto text_of = [numbered = numbered](std::vector<std::string> lines) {
    if (!numbered) {
      for (std::string& line : lines) line.erase(0, kPrefix);
    }
    return lines;
  };
  const ReaderSetup setup{c.kanji_code, c.tab_width, c.line_width, numbered};
  JobObjects job;
  expect_lines(text_of(c.numbered), read_all(job, c.input, setup).lines);

  SCOPED_TRACE("the next job, with a fresh reader");
  const bool same_again = c.next_input.empty();
  expect_lines(text_of(same_again ? c.numbered : c.next_numbered),
               read_all(job, same_again ? c.input : c.next_input, setup).lines);
}

INSTANTIATE_TEST_SUITE_P(Cases, LineReaderTable,
                         ::testing::Combine(::testing::ValuesIn(kCases), ::testing::Bool()),
                         [](const ::testing::TestParamInfo<LineReaderTable::ParamType>& info) {
                           return std::string(std::get<0>(info.param).name) +
                                  (std::get<1>(info.param) ? "_numbered" : "");
                         });

TEST(LineReader, KanjiRunStaysOpenAcrossTheWrap) {
  JobObjects job;
  const Reading reading =
      read_all(job, "\x1b$B"s + kKanji + "\x1b(B\n", {KanjiCode::JIS, 4, 10, false});
  ASSERT_EQ(reading.lines.size(), 2u);
  EXPECT_TRUE(reading.kanji_in_after_first);
  EXPECT_FALSE(reading.kanji_in_at_end);
}

// The printer's character set changes only where a line records a shift: at a JIS escape, and
// around a JIS geta mark outside a kanji run. Shift bytes of the input are shown in caret
// notation and stay text. The last line of each input is the one checked.
TEST(LineReader, RecordsWhereTheCharacterSetChanges) {
  struct Case {
    const char* name;
    KanjiCode code;
    std::string input;
    std::vector<page::LineBuffer::Shift> shifts;
  };
  using lips::CharSet;
  // clang-format off
  const Case cases[] = {
      {"plain ascii", KanjiCode::SJIS, "plain text here\n", {}},
      {"sjis kanji", KanjiCode::SJIS, "\x8a\xbf\x8e\x9a\n", {}},
      {"SO shown as caret", KanjiCode::SJIS, "ab\x0e" "cd\n", {}},
      {"SI shown as caret", KanjiCode::EUC, "\x0f\n", {}},
      {"ESC shown as caret", KanjiCode::SJIS, "x\x1b" "n\n", {}},
      {"shift byte after a lead", KanjiCode::SJIS, "\x81\x0e\n", {}},
      {"jis broken escape", KanjiCode::JIS, "\x1b$A\n", {}},
      {"jis kanji in", KanjiCode::JIS, "a\x1b$B\x30\x21\n", {{1, CharSet::G2}}},
      {"jis kanji out", KanjiCode::JIS, "\x1b$B\x30\x21\n\x1b(Bx\n", {{0, CharSet::G0}}},
      // The run goes on from the line before, which held the shift.
      {"jis kanji run continued", KanjiCode::JIS, "\x1b$B\x30\x21\n\x30\x21\x30\x22\n", {}},
      {"jis shifts replace each other", KanjiCode::JIS, "ab\x1b$B\x1b(B\x1b$@\x30\x21\n",
       {{2, CharSet::G2}}},
      {"jis geta outside a run", KanjiCode::JIS, "a\x9b" "b\n", {{1, CharSet::G2}, {3, CharSet::G0}}},
      {"jis geta removed by bs", KanjiCode::JIS, "a\x9b\b" "b\n", {}},
  };
  // clang-format on
  for (const Case& c : cases) {
    input::InputStream input;
    page::LineBuffer line;
    input.attach_memory(c.input, true, input::InputStream::Mode::TEXT);
    text::LineReader reader(input, line, {.code = c.code});
    reader.set_line_width(40);
    bool read_any = false;
    std::vector<std::pair<int, int>> shifts;
    while (reader.read_line() != text::Read::END) {
      read_any = true;
      shifts.clear();
      for (std::size_t k = 0; k < line.shift_count; ++k) {
        shifts.emplace_back(line.shifts[k].at, static_cast<int>(line.shifts[k].set));
      }
    }
    ASSERT_TRUE(read_any) << c.name;
    std::vector<std::pair<int, int>> expected;
    for (const page::LineBuffer::Shift& shift : c.shifts) {
      expected.emplace_back(shift.at, static_cast<int>(shift.set));
    }
    EXPECT_EQ(shifts, expected) << c.name;
  }
}

// With -x a terminal escape sequence prints as nothing: CSI to its final byte, a string (OSC,
// DCS, ...) to BEL or ESC \, ESC and its intermediates to a final byte. The byte that ends a
// sequence short is read as usual, so a line feed or the end of the input is never lost; under
// JIS the kanji escapes keep their meaning and a sequence inside a run goes too.
TEST(LineReader, DropsTerminalEscapeSequencesWithX) {
  struct StripCase {
    const char* name;
    std::string input;
    std::vector<std::string> lines;
    KanjiCode code = KanjiCode::SJIS;
  };
  // clang-format off
  const StripCase cases[] = {
      {"colours of a build log", "a\x1b[01;35m\x1b[Kwarning\x1b[m\x1b[K:\n"s, {"awarning:"}},
      {"csi with an intermediate", "\x1b[1 qx\n"s, {"x"}},
      {"csi parameter after an intermediate ends it", "\x1b[ 1x\n"s, {"1x"}},
      {"csi cut by a line feed", "a\x1b[12\nb\n"s, {"a", "b"}},
      {"csi cut by the end", "ab\x1b[3"s, {"ab"}},
      {"osc to bel", "\x1b]0;title\x07x\n"s, {"x"}},
      {"osc to st", "\x1b]8;;file:///x\x1b\\y\n"s, {"y"}},
      {"osc keeps 8-bit bytes", "\x1b]0;\x9b\xe3\x81\x82\x07z\n"s, {"z"}},
      {"osc cut by a line feed", "\x1b]0;abc\ndef\n"s, {"", "def"}},
      {"osc cut by another escape", "\x1b]0;t\x1b[1mq\n"s, {"q"}},
      {"dcs and apc strings", "\x1bPq#0\x1b\\a\x1b_x\x07" "b\n"s, {"ab"}},
      {"escape and a final byte", "\x1b" "7a\x1b=b\x1b(Bc\x1b#8d\n"s, {"abcd"}},
      {"lone escape before a line feed", "a\x1b\nb\n"s, {"a", "b"}},
      {"lone escape before a control byte", "a\x1b\x01\n"s, {"a^A"}},
      {"lone escape before an 8-bit byte", "a\x1b\x9b\n"s, {"a\x81\xac"}},
      {"jis kanji escapes keep their meaning", "\x1b$B\x30\x21\x1b[1m\x30\x22\x1b(Bx\x1b(Jy\n"s,
       {"\x1bn\x30\x21\x30\x22\x0fx\x0fy"}, KanjiCode::JIS},
      {"jis other escapes go", "\x1b(I\x1b$A\x1b[0mz\n"s, {"z"}, KanjiCode::JIS},
  };
  // clang-format on
  for (const StripCase& c : cases) {
    SCOPED_TRACE(c.name);
    input::InputStream input;
    page::LineBuffer line;
    input.attach_memory(c.input, true, input::InputStream::Mode::TEXT);
    text::LineReader reader(input, line, {.code = c.code, .strip_escapes = true});
    reader.set_line_width(40);
    std::vector<std::string> lines;
    for (text::Read read; (read = reader.read_line()) != text::Read::END;) {
      lines.push_back(reference::printed(line, read));
    }
    expect_lines(c.lines, lines);
  }
}

// Each geta mark is counted once, when it is stored: one that a backspace removes counts, one
// that moves whole to the continuation line counts once, caret notation does not count.
TEST(LineReader, CountsGetaMarksWhenStored) {
  struct CountCase {
    const char* name;
    KanjiCode code;
    std::string input;
    int64_t geta_marks;
  };
  // clang-format off
  const CountCase cases[] = {
      {"valid pairs", KanjiCode::SJIS, "\x82\xa0" "abc\x8e\x9a\n", 0},
      {"carets", KanjiCode::SJIS, "\x01\x7f\x1b\r\n", 0},
      {"lead before lf", KanjiCode::SJIS, "abc\x9e\ndef\n", 1},
      {"one removed by bs", KanjiCode::SJIS, "a\x82\bb\x82", 2},
      {"moved to the next line", KanjiCode::EUC, "abcdefghi\x8e\x20\n", 1},
      {"jis kanji run", KanjiCode::JIS, "\x1b$B\x30\b\x80\x01 \x1b(B\x01\n", 3},
      {"every line", KanjiCode::EUC, repeat("\xa4\n", 50), 50},
  };
  // clang-format on
  for (const CountCase& c : cases) {
    SCOPED_TRACE(c.name);
    input::InputStream input;
    page::LineBuffer line;
    input.attach_memory(c.input, true, input::InputStream::Mode::TEXT);
    text::LineReader reader(input, line, {.code = c.code});
    reader.set_line_width(10);
    EXPECT_EQ(reader.geta_marks(), 0);
    while (reader.read_line() != text::Read::END) {
    }
    EXPECT_EQ(reader.geta_marks(), c.geta_marks);
  }
}

TEST(LineReader, NumbersWrapAfter9999) {
  JobObjects job;
  const Reading reading =
      read_all(job, std::string(9999, '\n') + "a\nb\n", {KanjiCode::SJIS, 4, 10, true}, 10010);
  ASSERT_EQ(reading.lines.size(), 10001u);
  EXPECT_BYTES_EQ("0001: ", reading.lines[0]);
  EXPECT_BYTES_EQ("9999: ", reading.lines[9998]);
  EXPECT_BYTES_EQ("0000: a", reading.lines[9999]);
  EXPECT_BYTES_EQ("0001: b", reading.lines[10000]);
}

TEST(LineReader, WidthComesFromCharsPerLine) {
  struct WidthCase {
    bool line_numbers;
    std::size_t text_columns;
  };
  // A4, two pages a sheet, MEDIUM: 107 columns.
  const int32_t chars_per_line =
      page::page_geometry({page::Paper::A4, true, 2}, lips::FontSize::MEDIUM).chars_per_line;
  for (const WidthCase& c : {WidthCase{false, 107}, WidthCase{true, 101}}) {
    SCOPED_TRACE(c.line_numbers ? "numbered" : "plain");
    JobObjects job;
    const std::string source(200, 'x');
    const Reading reading =
        read_all(job, source + "\n", {KanjiCode::SJIS, 4, 0, c.line_numbers, chars_per_line});
    ASSERT_EQ(reading.lines.size(), 2u);
    const std::size_t prefix = c.line_numbers ? kPrefix : 0;
    EXPECT_EQ(reading.lines[0].size() - prefix, c.text_columns);
    EXPECT_EQ(reading.lines[1].size() - prefix, 200 - c.text_columns);
  }
}

// A line of JIS text can hold far more bytes than columns: " ESC n" is three bytes for one
// column when the tab width is 1. The line ends once it holds 990 bytes, with the look-ahead of
// a full line, and the rest follows in a continuation line.
TEST(LineReader, ByteBoundKeepsLinesInsideTheBuffer) {
  struct BoundCase {
    const char* name;
    bool line_numbers;
    std::string input;
    std::vector<std::string> lines;
  };
  const std::string unit = " \x1bn";  // what TAB ESC $ B stores
  const BoundCase cases[] = {
      {"continues",
       false,
       repeat("\t\x1b$B", 400) + "\x1b(B\nz\n",
       {repeat(unit, 330), repeat(unit, 69) + " \x0f", "z"}},
      {"continues_numbered",
       true,
       repeat("\t\x1b$B", 400) + "\x1b(B\nz\n",
       {"0001: " + repeat(unit, 328), "      " + repeat(unit, 71) + " \x0f", "0002: z"}},
      // The look-ahead after the bound takes the line feed, as after a full line.
      {"look_ahead_takes_lf",
       true,
       repeat("\t\x1b$B", 328) + "\n\x1b(Bz\n",
       {"0001: " + repeat(unit, 328), "0002: \x0fz"}},
  };
  // The widest layout: B4, one page a sheet, SMALL.
  const int32_t chars_per_line =
      page::page_geometry({page::Paper::B4, true, 1}, lips::FontSize::SMALL).chars_per_line;
  ASSERT_EQ(chars_per_line, 380);
  for (const BoundCase& c : cases) {
    SCOPED_TRACE(c.name);
    JobObjects job;
    const Reading reading =
        read_all(job, c.input, {KanjiCode::JIS, 1, 0, c.line_numbers, chars_per_line});
    expect_lines(c.lines, reading.lines);
  }
}

// Inputs drawn from pieces that stress every rule: runs of plain bytes for the block copy, the
// control bytes, lead bytes of each code (0x8E is EUC's narrow lead and an SJIS lead; 0xA4 a
// wide EUC lead and an SJIS kana) with and without valid second bytes, every JIS escape and
// broken ones, DEL and bytes above it that a JIS kanji run cannot pair, 8-bit bytes of no
// character, and the pieces of terminal escape sequences.
// clang-format off
const std::string_view kPieces[] = {
    "a"sv,      "b"sv,      "abcdefgh"sv, "xyzxyzxyzxyzx"sv, "\t"sv,       "\t"sv,
    "\b"sv,     "\b"sv,     "\n"sv,       "\n"sv,            "\f"sv,       "\r"sv,
    "\r\n"sv,   "\0"sv,     "\x1a"sv,     "\x82\xa0"sv,       "\x82"sv,     "\x8e"sv,
    "\xa4"sv,   "\xe0"sv,   "\xa4\xa2"sv, "\x1b$B"sv,         "\x1b$@"sv,   "\x1b(B"sv,
    "\x1b(J"sv, "\x1b(H"sv, "\x1b$"sv,     "\x1b("sv,          "\x1b$A"sv,   "\x1b(I"sv,
    "\x1b"sv,   "\x1bx"sv,  "\x30\x21"sv, " "sv,         "\x7f"sv,     "\x0e"sv,
    "\x0f"sv,   "\x01"sv,   "\x80"sv,     "\xa0"sv,          "\x8e\x20"sv, "\x1b[1m"sv,
    "\x9b"sv,   "\x8f"sv,   "\xa1\xa1"sv, "\x1b[01;35m"sv,    "\x1b[K"sv,   "\x1b]0;t"sv,
    "\x07"sv,   "\x1b\\"sv, "\x1b[ "sv,    "\x1bP"sv,          "\x1b" "7"sv, "\x1b("sv,
};
// clang-format on

std::string random_input(std::mt19937& random, std::size_t max_pieces) {
  std::uniform_int_distribution<std::size_t> length(0, max_pieces);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(kPieces) - 1);
  std::string input;
  for (std::size_t n = length(random); n > 0; --n) input += kPieces[pick(random)];
  return input;
}

// `config` for a text width of `width` columns.
reference::ReaderConfig config_for(KanjiCode code, int32_t width, int32_t tab, bool numbers,
                                   bool regular = true, bool strip_escapes = false) {
  return {code,    width + (numbers ? static_cast<int32_t>(kPrefix) : 0),
          tab,     numbers,
          regular, strip_escapes};
}

std::string hex(std::string_view bytes) {
  std::string text;
  char cell[4];
  for (const char c : bytes) {
    std::snprintf(cell, sizeof cell, "%02X ", static_cast<unsigned char>(c));
    text += cell;
  }
  return text;
}

// The reference that the random comparisons trust gives the table's lines too.
TEST_P(LineReaderTable, TheReferencePrintsThemToo) {
  const auto& [c, numbered] = GetParam();
  std::vector<std::string> expected = c.numbered;
  if (!numbered) {
    for (std::string& line : expected) line.erase(0, kPrefix);
  }
  reference::LineReader model(c.input,
                              config_for(c.kanji_code, c.line_width, c.tab_width, numbered));
  std::vector<std::string> lines;
  for (std::string line; lines.size() < 200 && model.read_line(line);) lines.push_back(line);
  expect_lines(expected, lines);
}

// Every code, width, tab width and numbering; the inputs of one setting are read as successive
// jobs over the same stream and line buffer, a disk file or now and then a pipe.
TEST(LineReaderRandom, AgreesWithTheReference) {
  std::mt19937 random(20240601);
  for (const KanjiCode code : {KanjiCode::EUC, KanjiCode::SJIS, KanjiCode::JIS}) {
    for (const int32_t width : {2, 3, 5, 10, 48}) {
      for (const int32_t tab : {1, 2, 3, 4, 8}) {
        if (tab > width) continue;  // a carried tab always fits on the next line
        for (const bool numbers : {false, true}) {
          JobObjects job;
          for (int round = 0; round < 120; ++round) {
            const std::string input = random_input(random, 60);
            const bool regular = round % 4 != 3;
            const bool strip = round % 3 == 1;
            const std::string failure = reference::compare_line_reader(
                input, config_for(code, width, tab, numbers, regular, strip), job.input, job.line);
            ASSERT_TRUE(failure.empty())
                << failure << "\nkanji code " << static_cast<int>(code) << ", width " << width
                << ", tab " << tab << (numbers ? ", numbered" : "") << (regular ? "" : ", pipe")
                << (strip ? ", -x" : "") << "\ninput: " << hex(input);
          }
        }
      }
    }
  }
}

// Long JIS lines full of shift escapes and one-column tabs, to reach the byte bound.
TEST(LineReaderRandom, AgreesWithTheReferenceAtTheByteBound) {
  const char* const pieces[] = {"\x1b$B", "\x1b(B", "a", "\b", "\x30\x21", "\t"};
  std::mt19937 random(7);
  std::uniform_int_distribution<std::size_t> pick(0, std::size(pieces) - 1);
  std::uniform_int_distribution<int> roll(0, 999);
  int bound_reached = 0;
  for (const int32_t width : {374, 380}) {
    for (const bool numbers : {false, true}) {
      JobObjects job;
      for (int round = 0; round < 12; ++round) {
        std::string input;
        for (int n = 0; n < 1500; ++n) {
          const int r = roll(random);
          // Mostly TAB ESC $ B, the piece that grows a line fastest; line ends are rare.
          input += r < 2 ? "\n" : r < 4 ? "\f" : r < 800 ? "\t\x1b$B" : pieces[pick(random)];
        }
        const reference::ReaderConfig config = config_for(KanjiCode::JIS, width, 1, numbers);
        const std::string failure =
            reference::compare_line_reader(input, config, job.input, job.line);
        ASSERT_TRUE(failure.empty()) << failure << "\nwidth " << width
                                     << (numbers ? ", numbered" : "") << "\ninput: " << hex(input);
        reference::LineReader model(input, config);
        for (std::string line; model.read_line(line);) {
          if (line.size() >= text::kLineByteLimit) ++bound_reached;
        }
      }
    }
  }
  EXPECT_GT(bound_reached, 10) << "the inputs must reach the byte bound";
}

// Long runs of printable ASCII and of pairs, which the reader copies a block of 16 bytes at a
// time: pair bytes at the edges of their ranges and just outside them, tabs, line ends and stray
// bytes inside runs, lines wide and narrow, over inputs that cross the stream's block edges.
TEST(LineReaderRandom, AgreesWithTheReferenceOnLongRuns) {
  // Bytes at the edges of each code's lead and second-byte ranges and their neighbours.
  const std::vector<unsigned char> sjis_leads = {0x81, 0x82, 0x88, 0x9E, 0x9F, 0xE0, 0xEA, 0xFC};
  const std::vector<unsigned char> sjis_seconds = {0x40, 0x41, 0x7E, 0x80, 0x9F, 0xFB, 0xFC};
  const std::vector<unsigned char> euc_bytes = {0xA1, 0xA2, 0xB0, 0xFD, 0xFE};
  const std::vector<unsigned char> jis_bytes = {0x21, 0x22, 0x30, 0x7D, 0x7E};
  const std::vector<unsigned char> strays = {0x00, 0x08, 0x0C, 0x1F, 0x3F, 0x7F, 0x80, 0x8E,
                                             0xA0, 0xA1, 0xDF, 0xE0, 0xFD, 0xFE, 0xFF, 0x20};
  std::mt19937 random(1917);
  const auto pick = [&random](const std::vector<unsigned char>& bytes) {
    return static_cast<char>(bytes[random() % bytes.size()]);
  };
  for (const KanjiCode code : {KanjiCode::SJIS, KanjiCode::EUC, KanjiCode::JIS}) {
    for (const int32_t width : {17, 80, 107, 300}) {
      for (const bool numbers : {false, true}) {
        std::string input;
        while (input.size() < 3 * input::InputStream::kBufferSize / 2) {
          const unsigned roll = random() % 16;
          if (roll < 6) {
            for (unsigned n = random() % 70; n > 0; --n)
              input += static_cast<char>(0x20 + random() % 95);
          } else if (roll < 12) {
            if (code == KanjiCode::JIS) input += "\x1b$B";
            for (unsigned n = random() % 40; n > 0; --n) {
              if (code == KanjiCode::SJIS) {
                input += pick(sjis_leads);
                input += pick(sjis_seconds);
              } else {
                input += pick(code == KanjiCode::EUC ? euc_bytes : jis_bytes);
                input += pick(code == KanjiCode::EUC ? euc_bytes : jis_bytes);
              }
              if (random() % 30 == 0) input += pick(strays);
            }
            if (code == KanjiCode::JIS) input += "\x1b(B";
          } else if (roll < 14) {
            input += '\t';
          } else if (roll < 15) {
            input += '\n';
          } else {
            input += pick(strays);
          }
        }
        const reference::ReaderConfig config = config_for(code, width, 8, numbers);
        JobObjects job;
        const std::string failure =
            reference::compare_line_reader(input, config, job.input, job.line);
        ASSERT_TRUE(failure.empty()) << failure << "\nkanji code " << static_cast<int>(code)
                                     << ", width " << width << (numbers ? ", numbered" : "");
      }
    }
  }
}

}  // namespace
