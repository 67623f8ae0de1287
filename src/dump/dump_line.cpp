#include "dump/dump_line.h"

#include <cstring>

namespace dump {
namespace {

constexpr int kRowBytes = 16;

constexpr bool printable(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

// Per byte value: its "XX " hex cell (with one more space, so that a cell is one 4-byte store),
// and how the ASCII and kanji columns show it.
struct ByteTables {
  char hex[256][4];
  unsigned char ascii[256];           // the byte, or a space when it is not printable
  unsigned char kana[256];            // as ascii, but SJIS half-width kana show as themselves
  encoding::ByteClass lead[2][256];       // the classifiers of EUC and SJIS
  bool trail[2][256];                 // the trail validators of EUC and SJIS
  constexpr ByteTables() : hex(), ascii(), kana(), lead(), trail() {
    constexpr char digits[] = "0123456789ABCDEF";
    for (int c = 0; c < 256; ++c) {
      const auto b = static_cast<unsigned char>(c);
      hex[c][0] = digits[c >> 4];
      hex[c][1] = digits[c & 15];
      hex[c][2] = ' ';
      hex[c][3] = ' ';
      ascii[c] = printable(b) ? b : ' ';
      kana[c] = printable(b) || (c >= 0xA0 && c <= 0xDF) ? b : ' ';
      lead[0][c] = encoding::classify_euc(b);
      lead[1][c] = encoding::classify_sjis(b);
      trail[0][c] = encoding::euc_trail_valid(b);
      trail[1][c] = encoding::sjis_trail_valid(b);
    }
  }
};
constexpr ByteTables kTables;

// Takes the row's bytes and the look-ahead byte; returns how many row bytes were read.
int read_row(input::InputStream& input, unsigned char (&row)[kRowBytes + 1], bool& more) {
  // A raw input hands over a whole row and its look-ahead from its buffer at once.
  const auto run = input.buffered();
  if (input.raw() && run.size() > kRowBytes) {
    std::memcpy(row, run.data(), kRowBytes + 1);
    input.consume(kRowBytes);
    more = true;
    return kRowBytes;
  }
  int n = 0;
  while (n < kRowBytes) {
    const int c = input.get();
    if (c == input::InputStream::END) break;
    row[n++] = static_cast<unsigned char>(c);
  }
  more = false;
  if (n == kRowBytes) {
    const int next = input.get();
    if (next != input::InputStream::END) {
      row[kRowBytes] = static_cast<unsigned char>(next);
      input.unget(next);
      more = true;
    }
  }
  return n;
}

}  // namespace

bool RowFormatter::format_dump_line(input::InputStream& input, page::LineBuffer& buffer) {
  unsigned char row[kRowBytes + 1] = {};
  bool more;
  const int n = read_row(input, row, more);
  // The byte after the last one, when there is one, can complete a pair.
  const int available = n + (more ? 1 : 0);

  unsigned char* out = buffer.bytes + buffer.length;
  // Each cell's fourth byte lands where the next cell or the separator goes. Full rows, nearly
  // all of them, take loops of fixed length that the compiler unrolls.
  if (n == kRowBytes) {
    for (int k = 0; k < kRowBytes; ++k) std::memcpy(out + 3 * k, kTables.hex[row[k]], 4);
    out += 3 * kRowBytes + 1;
    for (int k = 0; k < kRowBytes; ++k) out[k] = kTables.ascii[row[k]];
    out += kRowBytes;
  } else {
    for (int k = 0; k < n; ++k, out += 3) std::memcpy(out, kTables.hex[row[k]], 4);
    std::memset(out, ' ', static_cast<std::size_t>(3 * (kRowBytes - n) + 1));
    out += 3 * (kRowBytes - n) + 1;
    for (int k = 0; k < n; ++k) *out++ = kTables.ascii[row[k]];
    std::memset(out, ' ', static_cast<std::size_t>(kRowBytes - n));
    out += kRowBytes - n;
  }

  if (columns_ == 2) {
    *out++ = ' ';
    *out++ = ' ';
    // The two-page layout reads SJIS or EUC only.
    const bool sjis = sjis_;
    const encoding::ByteClass* lead = kTables.lead[sjis ? 1 : 0];
    const bool* trail_valid = kTables.trail[sjis ? 1 : 0];
    const unsigned char* shown = sjis ? kTables.kana : kTables.ascii;
    int i = 0;
    if (trail_carried_) {
      *out++ = ' ';
      i = 1;
    }
    bool carried = false;
    while (i < n) {
      const unsigned char c = row[i];
      const encoding::ByteClass kind = lead[c];
      if (kind != encoding::SINGLE && i + 1 < available && trail_valid[row[i + 1]]) {
        *out++ = c;
        *out++ = row[i + 1];
        if (kind == encoding::PAIR_NARROW) *out++ = ' ';
        if (i + 1 == kRowBytes) carried = true;
        i += 2;
      } else {
        *out++ = shown[c];
        ++i;
      }
    }
    trail_carried_ = carried;
  }
  *out = 0;
  buffer.may_shift = false;  // rows hold no control bytes
  buffer.length = static_cast<std::size_t>(out - buffer.bytes);
  return more;
}

}  // namespace dump
