// Printer set-up: the exact sequences of the default job and of a LIPS III job, and the rules
// every set-up keeps over every mode, code, font size, paper format and copy count.
#include "lips/setup.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "support/bytes.h"

namespace {

using lips::FontSize;
using lips::PaperFormat;
using lips::PrinterCode;
using lips::PrinterConfig;
using support::csi;
using support::dcs;
using support::from_hex;

const std::string kDefaultSetUp = from_hex(
    "1B 25 40 1B 50 32 31 3B 32 34 30 3B 31 4A 1B 5C 1B 3C 1B 25 30 0F 1B 50 7A 41 31 32 32 34 4D"
    "2E 4E 5F 55 53 41 1B 5C 0E 1B 50 7A 41 31 32 32 34 4D 2E 4B 41 54 41 1B 5C 1B 6E 1B 50 7A 4B"
    "32 34 4D 2E 4A 38 33 1B 5C 0F 1B 5B 31 35 3B 30 3B 30 70 1B 5B 31 31 68 1B 5B 3F 36 20 49 1B"
    "5B 3F 32 68 1B 5B 3F 31 6C");

std::string set_up(const PrinterConfig& config) {
  support::MemoryPrinter m;
  lips::setup_printer(config, m.out);
  return m.output();
}

TEST(SetUp, DefaultSequence) {
  EXPECT_EQ(kDefaultSetUp.size(), 102u);
  EXPECT_BYTES_EQ(kDefaultSetUp, set_up(PrinterConfig{}));
}

TEST(SetUp, CopiesCloseTheSequence) {
  PrinterConfig config;
  config.copies = 2;
  EXPECT_BYTES_EQ(kDefaultSetUp + from_hex("1B 5B 32 76"), set_up(config));
  config.copies = 255;
  EXPECT_BYTES_EQ(kDefaultSetUp + csi("255v"), set_up(config));
}

TEST(SetUp, Lips3EucSmall) {
  PrinterConfig config;
  config.lips3 = true;
  config.code = PrinterCode::EUC;
  config.font = FontSize::SMALL;
  const std::string expected =
      "\x1b%@" + dcs("31;300;2J") + "\x1b<" + csi("2 I") +                              //
      "\x0f" + dcs("zMincho-Medium-H.N_USA") + csi("?3000 K") + csi("48 C") +           //
      "\x0e" + dcs("zMincho-Medium.J83") + csi("?1500 K") + csi("48 C") +               //
      "\x1bn" + dcs("zMincho-Medium-H.KATA") + csi("?3000 K") + csi("48 C") + "\x0f" +  //
      csi("15;0;0p") + csi("11h") + csi("?6 I") + csi("?2h") + csi("?1l");
  EXPECT_BYTES_EQ(expected, set_up(config));
}

// The font part of the sequence, from the first SI to the SI that closes it, for the sizes and
// modes the two whole sequences above do not show: font names and size commands.
struct FontCase {
  bool lips3;
  PrinterCode code;
  FontSize size;
  std::string mode_entry;
  std::string fonts;
};

TEST(SetUp, FontsOfOtherModesCodesAndSizes) {
  const std::string ii_large_euc = "\x0f" + dcs("zA1632M.N_USA") + "\x0e" + dcs("zK32M.J83") +
                                   "\x1bn" + dcs("zA1632M.KATA") + "\x0f";
  const std::string b = csi("50;50 B");
  const std::string ii_small_jis = "\x0f" + dcs("zA1632M.N_USA") + b + "\x0e" +
                                   dcs("zA1632M.KATA") + b + "\x1bn" + dcs("zK32M.J83") + b +
                                   "\x0f";
  const std::string iii_medium_sjis =
      "\x0f" + dcs("zMincho-Medium-H.N_USA") + csi("?2000 K") + csi("72 C") + "\x0e" +
      dcs("zMincho-Medium-H.KATA") + csi("?2000 K") + csi("72 C") + "\x1bn" +
      dcs("zMincho-Medium.J83") + csi("?1000 K") + csi("72 C") + "\x0f";
  const std::string iii_large_jis =
      "\x0f" + dcs("zMincho-Medium-H.N_USA") + csi("?1500 K") + csi("96 C") + "\x0e" +
      dcs("zMincho-Medium-H.KATA") + csi("?1500 K") + csi("96 C") + "\x1bn" +
      dcs("zMincho-Medium.J83") + csi("?750 K") + csi("96 C") + "\x0f";
  const FontCase cases[] = {
      {false, PrinterCode::EUC, FontSize::LARGE, dcs("21;240;2J") + "\x1b<", ii_large_euc},
      {false, PrinterCode::JIS, FontSize::SMALL, dcs("21;240;1J") + "\x1b<", ii_small_jis},
      {true, PrinterCode::SJIS, FontSize::MEDIUM, dcs("31;300;1J") + "\x1b<\x1b%0" + csi("2 I"),
       iii_medium_sjis},
      {true, PrinterCode::JIS, FontSize::LARGE, dcs("31;300;1J") + "\x1b<" + csi("2 I"),
       iii_large_jis},
  };
  for (const FontCase& c : cases) {
    PrinterConfig config;
    config.lips3 = c.lips3;
    config.code = c.code;
    config.font = c.size;
    const std::string bytes = set_up(config);
    const std::string head = "\x1b%@" + c.mode_entry + c.fonts;
    EXPECT_BYTES_EQ(head, bytes.substr(0, head.size()));
  }
}

TEST(SetUp, PageFormatCommandOfEachFormat) {
  struct Case {
    PaperFormat format;
    std::string command;
  };
  const Case cases[] = {
      {PaperFormat::A4_LANDSCAPE, csi("15;0;0p")},
      {PaperFormat::A4_PORTRAIT, csi("14;0;0p")},
      {PaperFormat::B4_LANDSCAPE, csi("25;0;0p")},
  };
  for (const Case& c : cases) {
    PrinterConfig config;
    config.format = c.format;
    std::string expected = kDefaultSetUp;
    expected.replace(expected.find(csi("15;0;0p")), csi("15;0;0p").size(), c.command);
    EXPECT_BYTES_EQ(expected, set_up(config));
  }
}

// One unit of a set-up sequence.
struct Command {
  enum Kind { SHIFT, ESCAPE, CSI, DCS } kind;
  std::string text;  // SHIFT: "G0", "G1" or "G2"; ESCAPE: the bytes after ESC; CSI and DCS: the
                     // bytes between the introducer and the final byte or ST
};

// Splits a set-up sequence into commands; fails on a byte that starts none, on a CSI without its
// final byte and on a DCS that ST does not close.
::testing::AssertionResult parse(std::string_view bytes, std::vector<Command>& commands) {
  std::size_t i = 0;
  while (i < bytes.size()) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    if (c == lips::SI || c == lips::SO) {
      commands.push_back({Command::SHIFT, c == lips::SI ? "G0" : "G1"});
      ++i;
      continue;
    }
    if (c != lips::ESC || i + 1 == bytes.size()) {
      return ::testing::AssertionFailure() << "a stray byte at offset " << i;
    }
    const char kind = bytes[i + 1];
    if (kind == '[') {
      std::size_t end = i + 2;
      while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7E)) ++end;
      if (end == bytes.size()) return ::testing::AssertionFailure() << "an open CSI at " << i;
      commands.push_back({Command::CSI, std::string(bytes.substr(i + 2, end + 1 - (i + 2)))});
      i = end + 1;
    } else if (kind == 'P') {
      const std::size_t st = bytes.find("\x1b\\", i + 2);
      const std::size_t next = bytes.find('\x1b', i + 2);
      if (st == std::string_view::npos || next != st) {
        return ::testing::AssertionFailure() << "a DCS at offset " << i << " not closed by ST";
      }
      commands.push_back({Command::DCS, std::string(bytes.substr(i + 2, st - (i + 2)))});
      i = st + 2;
    } else if (kind == 'n') {
      commands.push_back({Command::SHIFT, "G2"});
      i += 2;
    } else if (kind == '%') {
      if (i + 2 == bytes.size()) return ::testing::AssertionFailure() << "a cut ESC % at " << i;
      commands.push_back({Command::ESCAPE, std::string(bytes.substr(i + 1, 2))});
      i += 3;
    } else {
      commands.push_back({Command::ESCAPE, std::string(1, kind)});
      i += 2;
    }
  }
  return ::testing::AssertionSuccess();
}

std::size_t count(const std::vector<Command>& commands, Command::Kind kind, std::string_view text) {
  std::size_t n = 0;
  for (const Command& command : commands) n += command.kind == kind && command.text == text;
  return n;
}

// The font name assigned right after the shift that invokes `set`, and the size commands after it.
struct FontAssignment {
  std::string name;
  std::vector<std::string> sizes;
};

FontAssignment font_of(const std::vector<Command>& commands, std::string_view set) {
  FontAssignment font;
  for (std::size_t k = 0; k + 1 < commands.size(); ++k) {
    if (commands[k].kind != Command::SHIFT || commands[k].text != set) continue;
    if (commands[k + 1].kind != Command::DCS) continue;
    font.name = commands[k + 1].text;
    for (std::size_t s = k + 2; s < commands.size() && commands[s].kind == Command::CSI; ++s) {
      const char final_byte = commands[s].text.back();
      if (final_byte == 'K' || final_byte == 'C' || final_byte == 'B') {
        font.sizes.push_back(commands[s].text);
      }
    }
    break;
  }
  return font;
}

std::vector<std::string> without_pitch(const std::vector<std::string>& sizes) {
  std::vector<std::string> kept;
  for (const std::string& size : sizes) {
    if (size.back() != 'K') kept.push_back(size);
  }
  return kept;
}

bool ends_with(std::string_view text, std::string_view tail) {
  return text.size() >= tail.size() && text.substr(text.size() - tail.size()) == tail;
}

TEST(SetUp, RulesOfEverySequence) {
  const PrinterCode codes[] = {PrinterCode::EUC, PrinterCode::SJIS, PrinterCode::JIS};
  const FontSize sizes[] = {FontSize::MEDIUM, FontSize::LARGE, FontSize::SMALL};
  const PaperFormat formats[] = {PaperFormat::A4_LANDSCAPE, PaperFormat::A4_PORTRAIT,
                                 PaperFormat::B4_LANDSCAPE};
  for (const PrinterCode code : codes) {
    for (const bool lips3 : {false, true}) {
      for (const FontSize size : sizes) {
        for (const PaperFormat format : formats) {
          for (const int32_t copies : {1, 2, 9, 10, 99, 100, 255}) {
            const PrinterConfig config{code, lips3, size, format, copies};
            SCOPED_TRACE("code " + std::to_string(static_cast<int>(code)) + " lips3 " +
                         std::to_string(lips3) + " size " + std::to_string(static_cast<int>(size)) +
                         " format " + std::to_string(static_cast<int>(format)) + " copies " +
                         std::to_string(copies));
            const std::string bytes = set_up(config);
            std::vector<Command> commands;
            ASSERT_TRUE(parse(bytes, commands));
            const bool euc = code == PrinterCode::EUC;

            // The job opens with ESC %@ and the mode entry: LIPS II or III, and the EUC flag.
            ASSERT_GE(commands.size(), 2u);
            EXPECT_EQ(commands[0].kind, Command::ESCAPE);
            EXPECT_EQ(commands[0].text, "%@");
            EXPECT_EQ(commands[1].kind, Command::DCS);
            EXPECT_EQ(commands[1].text.rfind(lips3 ? "31;300;" : "21;240;", 0), 0u)
                << commands[1].text;
            EXPECT_TRUE(ends_with(commands[1].text, euc ? ";2J" : ";1J")) << commands[1].text;

            EXPECT_EQ(count(commands, Command::ESCAPE, "%0"), code == PrinterCode::SJIS ? 1u : 0u);
            EXPECT_EQ(count(commands, Command::CSI, "2 I"), lips3 ? 1u : 0u);
            std::size_t formats_set = 0;
            for (const Command& command : commands) {
              formats_set += command.kind == Command::CSI && ends_with(command.text, ";0;0p");
            }
            EXPECT_EQ(formats_set, 1u);

            // G0 holds the alphanumeric font; G1 the kanji font for EUC, else the kana font;
            // G2 the other. The two half-width fonts are sized alike, and all three fonts take
            // one character size and scale: only the kanji font's pitch (K) differs.
            const FontAssignment g0 = font_of(commands, "G0");
            const FontAssignment g1 = font_of(commands, "G1");
            const FontAssignment g2 = font_of(commands, "G2");
            EXPECT_TRUE(ends_with(g0.name, ".N_USA")) << g0.name;
            EXPECT_TRUE(ends_with(g1.name, euc ? ".J83" : ".KATA")) << g1.name;
            EXPECT_TRUE(ends_with(g2.name, euc ? ".KATA" : ".J83")) << g2.name;
            EXPECT_EQ(g0.sizes, (euc ? g2 : g1).sizes);
            EXPECT_EQ(without_pitch(g0.sizes), without_pitch(g1.sizes));
            EXPECT_EQ(without_pitch(g0.sizes), without_pitch(g2.sizes));
            EXPECT_EQ(count(commands, Command::SHIFT, "G1"), 1u);
            EXPECT_EQ(count(commands, Command::SHIFT, "G2"), 1u);

            // The set-up leaves G0 invoked.
            std::string last_shift;
            for (const Command& command : commands) {
              if (command.kind == Command::SHIFT) last_shift = command.text;
            }
            EXPECT_EQ(last_shift, "G0");

            // The copy count closes the sequence when the printer is to make copies.
            std::size_t copy_commands = 0;
            for (const Command& command : commands) {
              copy_commands += command.kind == Command::CSI && command.text.back() == 'v';
            }
            EXPECT_EQ(copy_commands, copies >= 2 ? 1u : 0u);
            if (copies >= 2) {
              EXPECT_EQ(commands.back().kind, Command::CSI);
              EXPECT_EQ(commands.back().text, std::to_string(copies) + "v");
            }
          }
        }
      }
    }
  }
}

}  // namespace
