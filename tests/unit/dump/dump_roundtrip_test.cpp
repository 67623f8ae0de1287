// Nothing is lost: the rows placed in the printer stream, read back cell by cell, are exactly
// the input bytes at their true addresses, for seeded random inputs on disk files and pipes.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "dump/dump_page.h"
#include "input/stream.h"
#include "model/parser.h"
#include "page/geometry.h"
#include "page/page_writer.h"
#include "support/bytes.h"
#include "support/dump_rows.h"

namespace {

using encoding::KanjiCode;

struct Placed {
  int32_t y = 0, x = 0;
  std::string text;
};

// Every text that directly follows a position command (CSI "y;xf") in a printer stream, cut
// into commands by the preview's parser. A position that opens a segment or a box is followed
// by another command, not text, and is skipped.
std::vector<Placed> placed_texts(std::string_view stream) {
  std::vector<Placed> placed;
  model::Parser parser(stream);
  std::optional<Placed> position;
  while (const std::optional<model::Command> command = parser.next()) {
    if (command->kind == model::CommandKind::TEXT && position) {
      position->text = std::string(command->bytes);
      placed.push_back(std::move(*position));
    }
    position.reset();
    if (command->kind != model::CommandKind::CSI || command->final_byte != 'f' ||
        !command->intermediates.empty()) {
      continue;
    }
    const std::string_view params = command->params;
    const std::size_t semicolon = params.find(';');
    if (semicolon == std::string_view::npos) continue;
    Placed p;
    std::from_chars(params.data(), params.data() + semicolon, p.y);
    std::from_chars(params.data() + semicolon + 1, params.data() + params.size(), p.x);
    position = std::move(p);
  }
  return placed;
}

bool printable(unsigned char c) {
  return c >= 0x20 && c <= 0x7E;
}

// The kanji column of every row, from one pass over the whole input: each character goes to the
// row of its first byte, and a pair whose trail byte opens the next row leaves a space there.
std::vector<std::string> reference_kanji_columns(std::string_view data, KanjiCode code) {
  std::vector<std::string> rows(std::max<std::size_t>(1, (data.size() + 15) / 16));
  const bool sjis = code == KanjiCode::SJIS;
  std::size_t p = 0;
  while (p < data.size()) {
    const auto c = static_cast<unsigned char>(data[p]);
    const bool lead = sjis ? (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC)
                           : c == 0x8E || (c >= 0xA1 && c <= 0xFE);
    bool trail = false;
    if (p + 1 < data.size()) {
      const auto t = static_cast<unsigned char>(data[p + 1]);
      if (sjis) {
        trail = t >= 0x40 && t <= 0xFC && t != 0x7F;
      } else if (c == 0x8E) {
        trail = t >= 0xA1 && t <= 0xDF;
      } else {
        trail = t >= 0xA1 && t <= 0xFE;
      }
    }
    std::string& row = rows[p / 16];
    if (lead && trail) {
      row += data.substr(p, 2);
      if (c == 0x8E && !sjis) row += ' ';
      if (p % 16 == 15) rows[p / 16 + 1] += ' ';
      p += 2;
    } else {
      const bool shown = printable(c) || (sjis && c >= 0xA1 && c <= 0xDF);
      row += shown ? static_cast<char>(c) : ' ';
      ++p;
    }
  }
  return rows;
}

// Random bytes rich in what a text reader would translate (CR LF, lone CR, Ctrl-Z, NUL) and in
// lead bytes; inputs of 512 bytes or more begin with every byte value once.
std::string random_input(std::size_t size, std::mt19937& rng) {
  static constexpr std::string_view kPieces[] = {"\r\n", "\r", "\x1A", {"\0", 1}, "\x8E"};
  std::string data;
  if (size >= 512) {
    for (int c = 0; c < 256; ++c) data += static_cast<char>(c);
  }
  while (data.size() < size) {
    const unsigned pick = rng() % 8;
    if (pick < std::size(kPieces)) {
      data += kPieces[pick];
    } else if (pick == std::size(kPieces)) {
      data += static_cast<char>(0x81 + rng() % 0x7C);  // a lead byte of either code
    } else {
      data += static_cast<char>(rng() % 256);
    }
  }
  data.resize(size);
  return data;
}

struct Layout {
  const char* name;
  int pages_per_sheet;
  KanjiCode code;
};

const Layout kLayouts[] = {
    {"layout 3", 3, KanjiCode::SJIS},
    {"layout 3 JIS", 3, KanjiCode::JIS},
    {"layout 2 SJIS", 2, KanjiCode::SJIS},
    {"layout 2 EUC", 2, KanjiCode::EUC},
};

const std::size_t kSizes[] = {0, 1, 15, 16, 17, 31, 255, 1023, 1024, 1025, 2048, 2049, 5127, 9000};

// Reads every placed row back, checks its address, ASCII and kanji columns, and returns the bytes
// of its hex cells in order.
std::string read_back(std::string_view stream, const Layout& layout, std::string_view input,
                      const page::PageGeometry& g) {
  const bool three = layout.pages_per_sheet == 3;
  const std::size_t address_width = three ? 6 : 9;
  const uint32_t wrap = three ? 1u << 16 : 1u << 24;
  const std::vector<std::string> kanji = reference_kanji_columns(input, layout.code);
  std::string bytes;
  std::size_t row = 0;
  for (const Placed& p : placed_texts(stream)) {
    const int32_t line = (p.y - g.top_margin - 500) / g.line_pitch;
    const bool row_line = (p.y - g.top_margin - 500) % g.line_pitch == 0 && line >= 2 && line <= 65;
    const bool text_x = std::find(g.column_origin, g.column_origin + layout.pages_per_sheet,
                                  p.x - 150) != g.column_origin + layout.pages_per_sheet;
    if (!row_line || !text_x || p.text.empty()) continue;
    SCOPED_TRACE("row " + std::to_string(row));
    EXPECT_LT(row, kanji.size());
    if (row >= kanji.size()) break;

    char field[16];
    std::snprintf(field, sizeof field, three ? "%04X  " : " %06X  ",
                  static_cast<unsigned>(16 * row % wrap));
    EXPECT_EQ(p.text.substr(0, address_width), field);
    // Cells fill from the left; only the last row has empty ones.
    const std::optional<support::DumpRow> read = support::read_dump_row(p.text);
    if (!read) {
      ADD_FAILURE() << "no dump row: " << p.text;
      break;
    }
    EXPECT_TRUE(read->well_formed) << p.text;
    const std::string& cells = read->bytes;
    EXPECT_TRUE(cells.size() == 16 || row + 1 == kanji.size());
    std::string ascii = " ";
    for (const char c : cells) ascii += printable(static_cast<unsigned char>(c)) ? c : ' ';
    ascii.resize(17, ' ');
    EXPECT_EQ(p.text.substr(address_width + 48, 17), ascii);
    if (three) {
      EXPECT_EQ(p.text.size(), 71u);
    } else {
      EXPECT_BYTES_EQ("  " + kanji[row], p.text.substr(address_width + 65));
    }
    bytes += cells;
    ++row;
  }
  EXPECT_EQ(row, kanji.size());
  return bytes;
}

class DumpRoundTrip : public ::testing::TestWithParam<bool> {};

TEST_P(DumpRoundTrip, EveryInputByteComesBackInOrder) {
  const bool regular = GetParam();
  std::mt19937 rng(20260412);
  for (const Layout& layout : kLayouts) {
    for (const std::size_t size : kSizes) {
      SCOPED_TRACE(std::string(layout.name) + ", " + std::to_string(size) + " bytes");
      const std::string input = random_input(size, rng);
      support::MemoryPrinter printer;
      page::PageSetup setup;
      setup.layout = {page::Paper::A4, true, layout.pages_per_sheet};
      setup.date_stamp = "Sat Dec 12 15:28:06 2026\n";
      setup.title = "stdin";
      page::PageWriter pages(printer.out, setup);
      input::InputStream stream;
      stream.attach_memory(input, regular, input::InputStream::Mode::RAW);
      dump::paginate_dump(stream, pages, layout.code);
      EXPECT_BYTES_EQ(input, read_back(printer.output(), layout, input, pages.geometry()));
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Inputs, DumpRoundTrip, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "DiskFile" : "Pipe";
                         });

}  // namespace
