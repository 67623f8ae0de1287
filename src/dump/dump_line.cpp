#include "dump/dump_line.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "encoding/utf8.h"
#include "encoding/utf8_sjis.h"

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

// The ASCII column of 8 bytes at once: printable ASCII as it is, any other byte a space.
uint64_t ascii_shown(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = kOnes * 0x80;
  const uint64_t low = w & ~kHigh;  // each byte's low seven bits; sums below stay in the byte
  const uint64_t below_space = ~(low + kOnes * (0x80 - 0x20)) & kHigh;
  const uint64_t del = (low + kOnes) & kHigh;
  const uint64_t hidden = (w | below_space | del) & kHigh;  // the high bit of each such byte
  const uint64_t mask = (hidden >> 7) * 0xFF;
  return (w & ~mask) | (kOnes * 0x20 & mask);
}

// The most look-ahead a row needs: the rest of a UTF-8 character of four bytes.
constexpr int kMaxLookAhead = 3;

// Takes the row's bytes and up to `look_ahead` bytes after them (left to be read again); returns
// how many row bytes were read, and in `available` how many bytes of `row` were.
int read_row(input::InputStream& input, unsigned char (&row)[kRowBytes + kMaxLookAhead],
             int look_ahead, int& available) {
  // A raw input hands over a whole row and its look-ahead from its buffer at once.
  const auto run = input.buffered();
  if (input.raw() && run.size() >= static_cast<std::size_t>(kRowBytes + look_ahead)) {
    std::memcpy(row, run.data(), static_cast<std::size_t>(kRowBytes + look_ahead));
    input.consume(kRowBytes);
    available = kRowBytes + look_ahead;
    return kRowBytes;
  }
  int n = 0;
  while (n < kRowBytes) {
    const int c = input.get();
    if (c == input::InputStream::END) break;
    row[n++] = static_cast<unsigned char>(c);
  }
  available = n;
  if (n == kRowBytes) {
    while (available < kRowBytes + look_ahead) {
      const int next = input.get();
      if (next == input::InputStream::END) break;
      row[available++] = static_cast<unsigned char>(next);
    }
    // Pushed back last first, so they come back in order.
    for (int k = available; k > kRowBytes; --k) input.unget(row[k - 1]);
  }
  return n;
}

}  // namespace

// Where pairs start when a row is read left to right: per 8 positions that could each start a
// pair (bit k: a lead at k with a valid second byte after it) and whether the first of them is
// the second byte of a pair begun before, the positions that do start one, and whether the
// last of those takes the next position too. In each run of candidates every other one starts
// a pair, beginning with the run's first.
struct PairStarts {
  uint8_t starts[2][256];
  bool carry[2][256];
  constexpr PairStarts() : starts(), carry() {
    for (int in = 0; in < 2; ++in) {
      for (int bits = 0; bits < 256; ++bits) {
        int k = in;
        while (k < 8) {
          if ((bits >> k & 1) != 0) {
            starts[in][bits] = static_cast<uint8_t>(starts[in][bits] | 1 << k);
            k += 2;
          } else {
            k += 1;
          }
        }
        carry[in][bits] = k == 9;
      }
    }
  }
};
constexpr PairStarts kPairStarts;

// The kanji column in SJIS or EUC: a pair whose second byte is valid shows as itself. Random
// bytes make a branch on each byte unpredictable, so the pairs are found as bit masks and each
// position writes the bytes it may show and moves on by as many as it does show.
unsigned char* RowFormatter::kanji_column(const unsigned char* row, int n, int available,
                                          unsigned char* out) {
  const bool sjis = code_ == encoding::KanjiCode::SJIS;
  const encoding::ByteClass* lead = kTables.lead[sjis ? 1 : 0];
  const bool* trail_valid = kTables.trail[sjis ? 1 : 0];
  const unsigned char* shown = sjis ? kTables.kana : kTables.ascii;
  unsigned candidates = 0;
  for (int k = 0; k < kRowBytes; ++k) {
    const bool opens = (lead[row[k]] != encoding::SINGLE) & trail_valid[row[k + 1]];
    candidates |= unsigned{opens} << k;
  }
  // A pair needs its second byte read; a first byte carried in is no lead.
  candidates &= (1u << (available > 0 ? available - 1 : 0)) - 1;
  candidates &= ~unsigned(carried_);
  const unsigned low = kPairStarts.starts[0][candidates & 0xFF];
  const int middle = kPairStarts.carry[0][candidates & 0xFF];
  const unsigned starts = low | unsigned{kPairStarts.starts[middle][candidates >> 8]} << 8;
  const unsigned trails = starts << 1 | unsigned(carried_);
  // The byte carried in shows as a space.
  *out = ' ';
  out += carried_;
  for (int k = 0; k < n; ++k) {
    const unsigned char c = row[k];
    const unsigned start = starts >> k & 1;
    const unsigned trail = trails >> k & 1;
    const auto keep = static_cast<unsigned char>(0u - start);
    out[0] = static_cast<unsigned char>((c & keep) | (shown[c] & ~keep));
    out[1] = row[k + 1];
    out[2] = ' ';  // after a half-width kana pair of EUC
    out += 1 - trail + start + (start & unsigned{lead[c] == encoding::PAIR_NARROW});
  }
  carried_ = static_cast<int>(starts >> (kRowBytes - 1) & 1);
  return out;
}

// The kanji column in UTF-8: a character with a Shift-JIS form of its own shows that form at
// its first byte's column, then spaces up to the columns its bytes cover in this row; the bytes
// it carries into the next row are spaces there. Any other byte shows as the ASCII column shows
// it. Every byte after a character's first is 80 to BF, which the ASCII column shows as a space
// and which starts no character, so the column is the ASCII column with each form written over
// its character's first column. A row thus takes at most 17 columns: a wide form on the last
// byte.
unsigned char* RowFormatter::utf8_column(const unsigned char* row, const unsigned char* ascii,
                                         int n, int available, unsigned char* out) {
  std::memcpy(out, ascii, kRowBytes);
  // The bytes that may open a character of two bytes or more.
  unsigned starts = 0;
  for (int k = 0; k < n; ++k) {
    starts |= unsigned{encoding::utf8_detail::kLeads.leads[row[k]].length >= 2} << k;
  }
  int end = n;  // columns written
  int carried = 0;
  for (; starts != 0; starts &= starts - 1) {
    const int i = std::countr_zero(starts);
    const int length =
        encoding::utf8_sequence_at(row + i, static_cast<std::size_t>(available - i));
    if (length < 2) continue;
    const encoding::SjisForm form =
        encoding::own_sjis_form(encoding::utf8_code_point(row + i, length));
    if (form.size == 0) continue;
    out[i] = form.bytes[0];
    if (form.size == 2) out[i + 1] = form.bytes[1];
    end = std::max(end, i + static_cast<int>(form.size));
    carried = std::max(0, i + length - n);
  }
  carried_ = carried;
  return out + end;
}

bool RowFormatter::format_dump_line(input::InputStream& input, page::LineBuffer& buffer) {
  unsigned char row[kRowBytes + kMaxLookAhead] = {};
  const bool utf8 = code_ == encoding::KanjiCode::UTF8;
  // Only the kanji column looks past the row; one byte tells whether more input follows.
  const int look_ahead = columns_ == 2 && utf8 ? kMaxLookAhead : 1;
  int available;
  const int n = read_row(input, row, look_ahead, available);
  const bool more = available > n;

  unsigned char* out = buffer.bytes + buffer.length;
  const unsigned char* const ascii = out + 3 * kRowBytes + 1;  // where the ASCII column goes
  // Each cell's fourth byte lands where the next cell or the separator goes. Full rows, nearly
  // all of them, take loops of fixed length that the compiler unrolls.
  if (n == kRowBytes) {
    for (int k = 0; k < kRowBytes; ++k) std::memcpy(out + 3 * k, kTables.hex[row[k]], 4);
    out += 3 * kRowBytes + 1;
    for (int k = 0; k < kRowBytes; k += 8) {
      uint64_t word;
      std::memcpy(&word, row + k, sizeof word);
      word = ascii_shown(word);
      std::memcpy(out + k, &word, sizeof word);
    }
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
    out = utf8 ? utf8_column(row, ascii, n, available, out)
               : kanji_column(row, n, available, out);
  }
  *out = 0;
  buffer.may_shift = false;  // rows hold no control bytes
  buffer.length = static_cast<std::size_t>(out - buffer.bytes);
  return more;
}

}  // namespace dump
