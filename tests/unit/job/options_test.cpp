// Options one at a time and in sequence: what each sets, what it refuses and what it reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "job/settings.h"
#include "printer/sink.h"

namespace {

using job::FontSize;
using job::JobSettings;
using job::KanjiCode;
using job::PaperSize;

struct Applied {
  JobSettings settings;
  bool title_given = false;
  int status = -1;  // -1 when every option was accepted
  std::string err;
};

Applied apply_all(const std::vector<std::string_view>& args, job::Build build = job::Build::STANDARD) {
  Applied result;
  printer::Sink err = printer::Sink::to_string(result.err);
  try {
    for (std::size_t i = 0; i < args.size(); ++i) {
      i = job::apply_option(result.settings, result.title_given, args, i, build, err);
    }
  } catch (const job::Exit& exit) {
    result.status = exit.status;
  }
  return result;
}

TEST(Options, Defaults) {
  const JobSettings s;
  EXPECT_EQ(s.paper, PaperSize::A4);
  EXPECT_TRUE(s.landscape);
  EXPECT_EQ(s.columns, 2);
  EXPECT_EQ(s.kanji_code, KanjiCode::SJIS);
  EXPECT_EQ(s.font_size, FontSize::MEDIUM);
  EXPECT_EQ(s.char_pitch, 127);
  EXPECT_EQ(s.tab_width, 4);
  EXPECT_EQ(s.start_page, 1);
  EXPECT_EQ(s.end_page, 30000);
  EXPECT_EQ(s.copies, 1);
  EXPECT_FALSE(s.line_numbers || s.lips3 || s.dump_mode);
  EXPECT_EQ(s.title, "stdin");
}

// Accepted options and the fields they leave behind.
struct Accepted {
  std::vector<std::string_view> args;
  PaperSize paper;
  bool landscape;
  int columns;
};

TEST(Options, PaperAndColumns) {
  const Accepted cases[] = {
      {{"-a"}, PaperSize::A4, true, 2},
      {{"-a0"}, PaperSize::A4, false, 1},
      {{"-a3"}, PaperSize::A4, true, 3},
      {{"-A1"}, PaperSize::A4, true, 1},
      {{"-a0", "-b"}, PaperSize::B4, false, 1},
      {{"-b3"}, PaperSize::B4, true, 3},
      {{"-a0", "-a"}, PaperSize::A4, true, 1},
      {{"-d3", "-a"}, PaperSize::A4, true, 3},
      {{"-d"}, PaperSize::A4, true, 2},
      {{"-a2x"}, PaperSize::A4, true, 2},
      {{"-a 3"}, PaperSize::A4, true, 3},
  };
  for (const Accepted& c : cases) {
    const Applied r = apply_all(c.args);
    SCOPED_TRACE(std::string(c.args.back()));
    EXPECT_EQ(r.status, -1) << r.err;
    EXPECT_EQ(r.settings.paper, c.paper);
    EXPECT_EQ(r.settings.landscape, c.landscape);
    EXPECT_EQ(r.settings.columns, c.columns);
  }
}

TEST(Options, NumbersAndFlags) {
  EXPECT_EQ(apply_all({"-c+3"}).settings.copies, 3);
  EXPECT_EQ(apply_all({"-c255"}).settings.copies, 255);
  EXPECT_EQ(apply_all({"-c3x"}).settings.copies, 3);
  EXPECT_EQ(apply_all({"-e0"}).settings.end_page, 0);
  EXPECT_EQ(apply_all({"-e-5"}).settings.end_page, -5);
  EXPECT_EQ(apply_all({"-e30000"}).settings.end_page, 30000);
  EXPECT_EQ(apply_all({"-s99999999999"}).settings.start_page, 2147483647);
  EXPECT_EQ(apply_all({"-i32"}).settings.tab_width, 32);
  EXPECT_EQ(apply_all({"-i1"}).settings.tab_width, 1);
  EXPECT_EQ(apply_all({"-i8", "-i"}).settings.tab_width, 8) << "no digits keep the value";
  EXPECT_TRUE(apply_all({"-nXYZ"}).settings.line_numbers);
  EXPECT_TRUE(apply_all({"-3"}).settings.lips3);
  EXPECT_TRUE(apply_all({"-D3"}).settings.dump_mode);

  const Applied large = apply_all({"-fLARGE"});
  EXPECT_EQ(large.settings.font_size, FontSize::LARGE);
  EXPECT_EQ(large.settings.char_pitch, 169);
  const Applied small = apply_all({"-fs"});
  EXPECT_EQ(small.settings.font_size, FontSize::SMALL);
  EXPECT_EQ(small.settings.char_pitch, 85);
  const Applied medium = apply_all({"-fl", "-fM"});
  EXPECT_EQ(medium.settings.font_size, FontSize::MEDIUM);
  EXPECT_EQ(medium.settings.char_pitch, 127);

  EXPECT_EQ(apply_all({"-kj"}).settings.kanji_code, KanjiCode::JIS);
  EXPECT_EQ(apply_all({"-KE"}).settings.kanji_code, KanjiCode::EUC);
  EXPECT_EQ(apply_all({"-ke", "-ks"}).settings.kanji_code, KanjiCode::SJIS);
  for (std::string_view unknown : {"-k", "-kx", "-k7"}) {
    const Applied r = apply_all({"-ke", unknown});
    EXPECT_EQ(r.status, -1);
    EXPECT_EQ(r.settings.kanji_code, KanjiCode::EUC) << unknown;
    EXPECT_EQ(r.err, "");
  }
}

TEST(Options, InvalidOptionsNameTheArgumentAndEndWithStatusOne) {
  const std::vector<std::vector<std::string_view>> cases = {
      {"-a4"}, {"-a-1"}, {"-b0"}, {"-b4"}, {"-c0"}, {"-c256"}, {"-a0", "-d"}, {"-b1", "-d"},
      {"-d4"}, {"-e30001"}, {"-e99999999999"}, {"-f"}, {"-fx"}, {"-i33"}, {"-i0"}, {"-i-4"},
      {"-s0"}, {"-s-1"}, {"-x"}, {"-"}, {"-\xff"}, {"-t"}, {"-T"},
  };
  for (const auto& args : cases) {
    const Applied r = apply_all(args);
    const std::string argument(args.back());
    EXPECT_EQ(r.status, 1) << argument;
    EXPECT_EQ(r.err, "\nInvalid option \"" + argument + "\"\n");
  }
}

TEST(Options, TitleTakesTheRestOrTheNextArgument) {
  const Applied attached = apply_all({"-tAbc"});
  EXPECT_EQ(attached.settings.title, "Abc");
  EXPECT_TRUE(attached.title_given);

  const Applied next = apply_all({"-t", "-n"});
  EXPECT_EQ(next.status, -1);
  EXPECT_EQ(next.settings.title, "-n");
  EXPECT_FALSE(next.settings.line_numbers) << "the title argument is not an option";

  const Applied empty = apply_all({"-t", ""});
  EXPECT_EQ(empty.settings.title, "");
  EXPECT_TRUE(empty.title_given);

  JobSettings measured;
  measured.title_width = 7;
  bool given = false;
  std::string messages;
  printer::Sink err = printer::Sink::to_string(messages);
  const std::vector<std::string_view> args = {"-t", "Report"};
  EXPECT_EQ(job::apply_option(measured, given, args, 0, job::Build::STANDARD, err), 1u);
  EXPECT_EQ(measured.title_width, 0) << "a new title is measured again";
}

TEST(Options, HelpShowsTheCurrentValuesAndEndsWithStatusZero) {
  const Applied r = apply_all({"-i8", "-s3", "-e9", "-c2", "-tX", "-h"});
  EXPECT_EQ(r.status, 0);
  const std::string expected =
      "Report problems to the FolioSet developers through the project's issue tracker.\n"
      "\n"
      "    Usage: folioset [[option...] [filename...]]...\n"
      "\n"
      "        Options (#'s stand for an unsigned integer)\n"
      "         -a0       Size A4 portrait                    (A4L-TwoColumn)\n"
      "         -a[123]   Size A4 landscape [column]          (A4L-TwoColumn)\n"
      "         -b[123]   Size B4 landscape [column]          (A4L-TwoColumn)\n"
      "         -d[23]    Hex dump mode [column]              (OFF)\n"
      "                   (-d2 : JIS code not supported.)\n"
      "         -f[lms]   Font size [Large/Medium/Small]      (Medium)\n"
      "         -k[jse]   Kanji code [JIS/Shift-JIS/EUC]      (Shift-JIS Kanji)\n"
      "         -n        Print line number                   (OFF)\n"
      "         -i#       Tab positions                       (8)\n"
      "         -s#       Start page                          (3)\n"
      "         -e#       End page                            (9)\n"
      "         -c#       Copy pages                          (2)\n"
      "         -t TITLE  Print TITLE on footer               (stdin)\n"
      "         -3        Use LIPS3 mode                      (LIPS2)\n"
      "         -h        This display\n";
  EXPECT_EQ(r.err, expected);
  for (std::string_view help : {"-H", "-?", "-hx"}) EXPECT_EQ(apply_all({help}).status, 0);

  const Applied silent = apply_all({"-h"}, job::Build::SILENT);
  EXPECT_EQ(silent.err.rfind(
                "\nFolioSet Filter for Canon LASER SHOT (LIPS)  Ver.3.00(Final)  Sep 8 1996\n"
            "                                      Silent Version    by FolioSet developers\n",
                0),
            0u);
  EXPECT_NE(silent.err.find("    Usage: folioset.silent [[option...] [file...]]...\n"),
            std::string::npos);
}

}  // namespace
