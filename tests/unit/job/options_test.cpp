// Options one at a time and in sequence: what each sets, what it refuses and what it reports.
#include "job/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job/messages.h"
#include "job/settings.h"
#include "lips/sink.h"
#include "page/geometry.h"
#include "support/bytes.h"

namespace {

using encoding::KanjiCode;
using job::JobSettings;
using lips::FontSize;
using PaperSize = page::Paper;

struct Applied {
  JobSettings settings;
  int status = -1;  // -1 when every option was accepted
  std::string err;
};

// Applies the options as the driver does: an invalid one ends with status 1 and its message,
// help with status 0 and the usage text.
Applied apply_all(const std::vector<std::string_view>& args,
                  job::Build build = job::Build::STANDARD) {
  // The result starts from a default JobSettings, so each field an option leaves alone keeps the
  // values checked in the Defaults test.
  Applied result;
  // The sink writes into result.err, so whatever invalid_option or usage prints comes back to the
  // caller as the err string.
  lips::Sink err = lips::Sink::to_string(result.err);
  // The messages depend on the build; the help test later shows the SILENT build printing its own
  // banner and program name.
  const auto messages = job::make_messages(build, err);
  // Options are applied in order, and a later option overwrites what an earlier one set.
  for (std::size_t i = 0; i < args.size(); ++i) {
    // apply_option gets the whole argument list and the index, so it can consume the argument that
    // follows, as -t does.
    const job::OptionResult r = job::apply_option(result.settings, args, i);
    if (r.outcome == job::OptionOutcome::INVALID) {
      // The message names the whole argument as given, for example "-c3x", not only its option
      // letter.
      messages->invalid_option(args[i]);
      result.status = 1;
      // Stopping here means no argument after an invalid one is applied.
      break;
    }
    if (r.outcome == job::OptionOutcome::HELP) {
      messages->usage(result.settings);
      result.status = 0;
      // Help also stops the loop, so options after -h are never applied; options before it are,
      // and the usage text shows their values.
      break;
    }
    // r.last is the index of the last argument consumed, and the loop's ++i steps past it. For
    // {"-t", "Report"}, r.last is 1, so i becomes 2 and the loop ends without reading "Report" as
    // an option.
    i = r.last;
  }
  return result;
}

// The pitch comes from the page geometry built from paper, orientation, pages per sheet and font
// size. On the default A4 landscape two-up page it is 85, 127 and 169 for small, medium and large.
int32_t char_pitch(const JobSettings& s) {
  return page::page_geometry({s.paper, s.landscape, s.pages_per_sheet}, s.font_size).char_pitch;
}

TEST(Options, Defaults) {
  const JobSettings s;
  EXPECT_EQ(s.paper, PaperSize::A4);
  EXPECT_TRUE(s.landscape);
  EXPECT_EQ(s.pages_per_sheet, 2);
  EXPECT_EQ(s.kanji_code, KanjiCode::SJIS);
  EXPECT_EQ(s.font_size, FontSize::MEDIUM);
  EXPECT_EQ(char_pitch(s), 127);
  EXPECT_EQ(s.tab_width, 4);
  EXPECT_EQ(s.first_sheet, 1);
  // 30000 is also the largest value -e accepts; -e30001 is refused below.
  EXPECT_EQ(s.last_sheet, 30000);
  EXPECT_EQ(s.copies, 1);
  EXPECT_FALSE(s.line_numbers || s.lips3 || s.dump_mode);
  // The default title is "stdin" with title_given false; help always shows this default.
  EXPECT_EQ(s.title, "stdin");
  EXPECT_FALSE(s.title_given);
}

// Accepted options and the fields they leave behind.
struct Accepted {
  // These are applied in order; the three fields after them are the expected results.
  std::vector<std::string_view> args;
  PaperSize paper;
  bool landscape;
  int pages_per_sheet;
};

// A letter picks the paper and a digit the pages per sheet, with 0 meaning portrait with one page.
// A bare letter keeps the page count: after -a0, -b stays portrait with one page, while -a turns
// landscape back on. -d sets A4 landscape 2, or 3 with a digit. White space may come before the
// digit, as in "-a 3".
TEST(Options, PaperAndColumns) {
  const Accepted cases[] = {
      {{"-a"}, PaperSize::A4, true, 2},         {{"-a0"}, PaperSize::A4, false, 1},
      {{"-a3"}, PaperSize::A4, true, 3},        {{"-A1"}, PaperSize::A4, true, 1},
      {{"-a0", "-b"}, PaperSize::B4, false, 1}, {{"-b3"}, PaperSize::B4, true, 3},
      {{"-a0", "-a"}, PaperSize::A4, true, 1},  {{"-d3", "-a"}, PaperSize::A4, true, 3},
      {{"-d"}, PaperSize::A4, true, 2},         {{"-a 3"}, PaperSize::A4, true, 3},
  };
  for (const Accepted& c : cases) {
    const Applied r = apply_all(c.args);
    // Only the last argument is traced, since each case differs in it.
    SCOPED_TRACE(std::string(c.args.back()));
    // Streaming r.err shows the refusal message when an argument that should be accepted is not.
    EXPECT_EQ(r.status, -1) << r.err;
    EXPECT_EQ(r.settings.paper, c.paper);
    EXPECT_EQ(r.settings.landscape, c.landscape);
    EXPECT_EQ(r.settings.pages_per_sheet, c.pages_per_sheet);
  }
}

TEST(Options, NumbersAndFlags) {
  // A leading sign is accepted. 255 is the largest copy count, since -c256 is refused.
  EXPECT_EQ(apply_all({"-c+3"}).settings.copies, 3);
  EXPECT_EQ(apply_all({"-c255"}).settings.copies, 255);
  // -e accepts zero and negative values; normalise_settings later raises a last sheet below the
  // first sheet up to it.
  EXPECT_EQ(apply_all({"-e0"}).settings.last_sheet, 0);
  EXPECT_EQ(apply_all({"-e-5"}).settings.last_sheet, -5);
  EXPECT_EQ(apply_all({"-e30000"}).settings.last_sheet, 30000);
  // An overflowing -s value is clamped to the int32 maximum rather than refused, whereas the same
  // digits after -e are refused because they exceed 30000.
  EXPECT_EQ(apply_all({"-s99999999999"}).settings.first_sheet, 2147483647);
  // Tab widths from 1 to 32 are accepted; 0, 33 and negatives are refused.
  EXPECT_EQ(apply_all({"-i32"}).settings.tab_width, 32);
  EXPECT_EQ(apply_all({"-i1"}).settings.tab_width, 1);
  EXPECT_EQ(apply_all({"-i8", "-i"}).settings.tab_width, 8) << "no digits keep the value";
  EXPECT_TRUE(apply_all({"-n"}).settings.line_numbers);
  EXPECT_TRUE(apply_all({"-X"}).settings.strip_escapes);
  EXPECT_TRUE(apply_all({"-3"}).settings.lips3);
  EXPECT_TRUE(apply_all({"-D3"}).settings.dump_mode);

  // -f takes a letter or the whole word, in any case, and the chosen size reaches the layout as a
  // different character pitch.
  const Applied large = apply_all({"-fLARGE"});
  EXPECT_EQ(large.settings.font_size, FontSize::LARGE);
  EXPECT_EQ(char_pitch(large.settings), 169);
  const Applied small = apply_all({"-fs"});
  EXPECT_EQ(small.settings.font_size, FontSize::SMALL);
  EXPECT_EQ(char_pitch(small.settings), 85);
  // The later -fM overrides -fl.
  const Applied medium = apply_all({"-fl", "-fM"});
  EXPECT_EQ(medium.settings.font_size, FontSize::MEDIUM);
  EXPECT_EQ(char_pitch(medium.settings), 127);

  // The option letter and its value may both be upper case, as in -KE.
  EXPECT_EQ(apply_all({"-kj"}).settings.kanji_code, KanjiCode::JIS);
  EXPECT_EQ(apply_all({"-KE"}).settings.kanji_code, KanjiCode::EUC);
  EXPECT_EQ(apply_all({"-ke", "-ks"}).settings.kanji_code, KanjiCode::SJIS);
}

// Each argument is read whole. After -n, -3 and -x the rest holds further options; -f and -k
// take a letter or the word it stands for, in either case; after any other option, anything
// left after what it reads makes the argument invalid.
TEST(Options, ArgumentsAreReadWhole) {
  // check is a plain function pointer, so only lambdas without captures can fill it.
  struct Case {
    std::vector<std::string_view> args;
    bool valid;
    void (*check)(const JobSettings&);  // what a valid one sets; may be null
  };
  // clang-format off
  const Case cases[] = {
      {{"-na3"}, true, [](const JobSettings& s) {
         EXPECT_TRUE(s.line_numbers); EXPECT_EQ(s.pages_per_sheet, 3); }},
      {{"-3n"}, true, [](const JobSettings& s) { EXPECT_TRUE(s.lips3 && s.line_numbers); }},
      {{"-xn"}, true, [](const JobSettings& s) { EXPECT_TRUE(s.strip_escapes && s.line_numbers); }},
      {{"-n3x"}, true, [](const JobSettings& s) {
         EXPECT_TRUE(s.line_numbers && s.lips3 && s.strip_escapes); }},
      {{"-nt", "Report"}, true, [](const JobSettings& s) {
         EXPECT_TRUE(s.line_numbers); EXPECT_EQ(s.title, "Report"); }},
      {{"-ntMemo"}, true, [](const JobSettings& s) { EXPECT_EQ(s.title, "Memo"); }},
      {{"-nfs"}, true, [](const JobSettings& s) { EXPECT_EQ(s.font_size, FontSize::SMALL); }},
      {{"-fLarge"}, true, [](const JobSettings& s) { EXPECT_EQ(s.font_size, FontSize::LARGE); }},
      {{"-fMEDIUM"}, true, [](const JobSettings& s) { EXPECT_EQ(s.font_size, FontSize::MEDIUM); }},
      {{"-fsmall"}, true, [](const JobSettings& s) { EXPECT_EQ(s.font_size, FontSize::SMALL); }},
      {{"-kEUC"}, true, [](const JobSettings& s) { EXPECT_EQ(s.kanji_code, KanjiCode::EUC); }},
      {{"-keuc-jp"}, true, [](const JobSettings& s) { EXPECT_EQ(s.kanji_code, KanjiCode::EUC); }},
      {{"-kEucJP"}, true, [](const JobSettings& s) { EXPECT_EQ(s.kanji_code, KanjiCode::EUC); }},
      {{"-ke", "-kShift-JIS"}, true, [](const JobSettings& s) {
         EXPECT_EQ(s.kanji_code, KanjiCode::SJIS); }},
      {{"-ke", "-ksjis"}, true, [](const JobSettings& s) {
         EXPECT_EQ(s.kanji_code, KanjiCode::SJIS); }},
      {{"-ke", "-kshiftjis"}, true, [](const JobSettings& s) {
         EXPECT_EQ(s.kanji_code, KanjiCode::SJIS); }},
      {{"-kJis"}, true, [](const JobSettings& s) { EXPECT_EQ(s.kanji_code, KanjiCode::JIS); }},
      {{"-kutf8"}, true, [](const JobSettings& s) { EXPECT_EQ(s.kanji_code, KanjiCode::UTF8); }},
      {{"-kUTF-8"}, true, [](const JobSettings& s) { EXPECT_EQ(s.kanji_code, KanjiCode::UTF8); }},
      {{"-kAuto"}, true, [](const JobSettings& s) { EXPECT_TRUE(s.detect_code); }},
      // Numbers are read as before: white space and a sign, then digits; none keeps the value.
      {{"-c+3"}, true, [](const JobSettings& s) { EXPECT_EQ(s.copies, 3); }},
      {{"-i 8"}, true, [](const JobSettings& s) { EXPECT_EQ(s.tab_width, 8); }},
      {{"-c2", "-c"}, true, [](const JobSettings& s) { EXPECT_EQ(s.copies, 2); }},
      {{"-c3x"}, false, nullptr},
      {{"-i8abc"}, false, nullptr},
      {{"-sabc"}, false, nullptr},
      {{"-c+"}, false, nullptr},
      {{"-c3 "}, false, nullptr},
      {{"-a2x"}, false, nullptr},
      {{"-d3n"}, false, nullptr},
      {{"-nXYZ"}, false, nullptr},
      {{"-nq"}, false, nullptr},
      {{"-fx"}, false, nullptr},
      {{"-flarger"}, false, nullptr},
      {{"-fs3"}, false, nullptr},
      {{"-kx"}, false, nullptr},
      {{"-k7"}, false, nullptr},
      {{"-k"}, false, nullptr},
      {{"-nk"}, false, nullptr},
      {{"-kjs"}, false, nullptr},
      {{"-keuc-"}, false, nullptr},
  };
  // clang-format on
  for (const Case& c : cases) {
    // The argument is copied into a string so it can be joined into the expected message.
    const std::string argument(c.args.back());
    SCOPED_TRACE(argument);
    const Applied r = apply_all(c.args);
    if (c.valid) {
      EXPECT_EQ(r.status, -1) << r.err;
      // Valid cases with a null check only test that the argument is accepted.
      if (c.check != nullptr) c.check(r.settings);
    } else {
      EXPECT_EQ(r.status, 1);
      // The refusal is exactly a newline, the quoted argument, and a newline.
      EXPECT_EQ(r.err, "\nInvalid option \"" + argument + "\"\n");
    }
  }
  // Help wins whatever follows it, after further options too.
  for (std::string_view help : {"-hxyz", "-Hfoo", "-?x", "-nh"}) {
    // Junk after h, H or ? does not make the argument invalid, and -nh reaches help after applying
    // -n.
    EXPECT_EQ(apply_all({help}).status, 0) << help;
  }
}

// -ka finds each input's code until a code is named; naming one ends the detection.
TEST(Options, KanjiCodeNamedOrDetected) {
  struct Case {
    std::vector<std::string_view> args;
    KanjiCode code;
    bool detect;
  };
  const Case cases[] = {
      {{"-ku"}, KanjiCode::UTF8, false},       {{"-kU"}, KanjiCode::UTF8, false},
      {{"-ka"}, KanjiCode::SJIS, true},        {{"-KA"}, KanjiCode::SJIS, true},
      {{"-ke", "-ka"}, KanjiCode::EUC, true},  {{"-ka", "-ku"}, KanjiCode::UTF8, false},
      {{"-ka", "-kj"}, KanjiCode::JIS, false}, {{"-ku", "-ks"}, KanjiCode::SJIS, false},
  };
  for (const Case& c : cases) {
    const Applied r = apply_all(c.args);
    SCOPED_TRACE(std::string(c.args.front()) + " " + std::string(c.args.back()));
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.settings.kanji_code, c.code);
    EXPECT_EQ(r.settings.detect_code, c.detect);
  }
}

TEST(Options, InvalidOptionsNameTheArgumentAndEndWithStatusOne) {
  // These cover out-of-range digits: -a above 3, -b 0 or above 3, -d above 3, and -d after a
  // one-page setting. They also cover a -f with no letter, -t with nothing to take, upper-case -T,
  // a bare "-", and a byte that is no option letter.
  const std::vector<std::vector<std::string_view>> cases = {
      {"-a4"},       {"-a-1"}, {"-b0"},     {"-b4"},           {"-c0"}, {"-c256"}, {"-a0", "-d"},
      {"-b1", "-d"}, {"-d4"},  {"-e30001"}, {"-e99999999999"}, {"-f"},  {"-fx"},   {"-i33"},
      {"-i0"},       {"-i-4"}, {"-s0"},     {"-s-1"},          {"-q"},  {"-"},     {"-\xff"},
      {"-t"},        {"-T"},
  };
  for (const auto& args : cases) {
    const Applied r = apply_all(args);
    // Only the last argument can be the refused one, because earlier arguments in these cases are
    // valid.
    const std::string argument(args.back());
    EXPECT_EQ(r.status, 1) << argument;
    EXPECT_EQ(r.err, "\nInvalid option \"" + argument + "\"\n");
  }
}

TEST(Options, TitleTakesTheRestOrTheNextArgument) {
  const Applied attached = apply_all({"-tAbc"});
  EXPECT_EQ(attached.settings.title, "Abc");
  EXPECT_TRUE(attached.settings.title_given);

  // The argument after -t is taken as the title even when it starts with "-".
  const Applied next = apply_all({"-t", "-n"});
  EXPECT_EQ(next.status, -1);
  EXPECT_EQ(next.settings.title, "-n");
  EXPECT_FALSE(next.settings.line_numbers) << "the title argument is not an option";

  // An empty next argument still counts as a given title.
  const Applied empty = apply_all({"-t", ""});
  EXPECT_EQ(empty.settings.title, "");
  EXPECT_TRUE(empty.settings.title_given);

  JobSettings replaced;
  replaced.title = "Old";
  const std::vector<std::string_view> args = {"-t", "Report"};
  // Calling apply_option directly exposes r.last, which apply_all hides.
  const job::OptionResult r = job::apply_option(replaced, args, 0);
  EXPECT_EQ(r.outcome, job::OptionOutcome::APPLIED);
  EXPECT_EQ(r.last, 1u) << "the title argument is used up";
  EXPECT_EQ(replaced.title, "Report");
}

// One line of the usage text: the option column and the default shown at its end.
std::string usage_line(const std::string& usage, const std::string& option) {
  // The search includes the newline, the nine-space indent and a trailing space, so one option
  // column cannot match the start of a longer one.
  const std::size_t at = usage.find("\n         " + option + " ");
  // An empty result makes the listing checks fail for an option that is missing.
  if (at == std::string::npos) return "";
  // The line runs from after the newline to the next newline. If there is none, find returns npos
  // and substr takes the rest of the text.
  return usage.substr(at + 1, usage.find('\n', at + 1) - at - 1);
}

TEST(Options, HelpShowsTheCurrentValuesAndEndsWithStatusZero) {
  // Every option before -h is applied, so the usage text can show the values in force.
  const Applied r = apply_all({"-i8", "-s3", "-e9", "-c2", "-tX", "-h"});
  EXPECT_EQ(r.status, 0);
  EXPECT_NE(r.err.find("(Shift-JIS Kanji)\n"
                       "         -k[ua]    Kanji code [UTF-8/detect]           (Shift-JIS Kanji)\n"
                       "         -x        Drop terminal escape sequences      (OFF)\n"
                       "         -n "),
            std::string::npos)
      << "the UTF-8 and detection line follows the -k[jse] line, and -x follows it";
  // rfind with a start position of 0 matches only at the start, so this checks that the help text
  // begins with this block.
  EXPECT_EQ(r.err.rfind(
                "Report problems to the FolioSet developers through the project's issue tracker.\n"
                "\n    Usage: folioset [[option...] [filename...]]...\n",
                0),
            0u);
  // The numbers shown are the values in force; the title shown is always the default.
  const struct {
    const char* option;
    const char* shown;
  } values[] = {
      {"-i#", "(8)"}, {"-s#", "(3)"}, {"-e#", "(9)"}, {"-c#", "(2)"}, {"-t TITLE", "(stdin)"}};
  for (const auto& v : values) {
    const std::string line = usage_line(r.err, v.option);
    // The tail of the line is compared with the expected value. Lines of four characters or fewer
    // yield "", which fails the comparison.
    EXPECT_EQ(line.size() > 4 ? line.substr(line.size() - std::string(v.shown).size()) : "",
              v.shown)
        << line;
  }
  // Every option the command line accepts is listed, each line within 80 columns.
  for (const char* option : {"-a0", "-a[123]", "-b[123]", "-d[23]", "-f[lms]", "-k[jse]", "-k[ua]",
                             "-x", "-n", "-i#", "-s#", "-e#", "-c#", "-t TITLE", "-3", "-h"}) {
    const std::string line = usage_line(r.err, option);
    EXPECT_FALSE(line.empty()) << option << " is not listed";
    EXPECT_LE(line.size(), 80u) << line;
  }
  // For each lower-case letter, the option counts as accepted if any of these suffixes gives a
  // status other than 1. Help counts, since it gives status 0. The trailing "-t" "x" lets -t find
  // its title.
  for (char letter = 'a'; letter <= 'z'; ++letter) {
    const std::string option = std::string("-") + letter;
    bool accepted = false;
    for (const char* rest : {"", "2", "l", "s"}) {
      accepted = accepted || apply_all({option + rest, "-t", "x"}).status != 1;
    }
    // A letter is listed when an option line begins with it, so accepted and listed must agree for
    // every letter.
    const bool listed = r.err.find("\n         " + option) != std::string::npos;
    EXPECT_EQ(accepted, listed) << option;
  }
  for (std::string_view help : {"-H", "-?", "-hx"}) EXPECT_EQ(apply_all({help}).status, 0);

  const Applied silent = apply_all({"-h"}, job::Build::SILENT);
  // In the SILENT build the banner comes first and the program name differs.
  EXPECT_EQ(silent.err.rfind(support::kSilentBanner, 0), 0u);
  EXPECT_NE(silent.err.find("    Usage: folioset.silent [[option...] [file...]]...\n"),
            std::string::npos);
  // Both builds list the same options.
  EXPECT_EQ(silent.err.substr(silent.err.find("        Options")),
            apply_all({"-h"}).err.substr(apply_all({"-h"}).err.find("        Options")));
}

}  // namespace
