#include "dump/dump_line.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "encoding/pair_table.h"
#include "encoding/utf8.h"
#include "encoding/utf8_sjis.h"

namespace dump {
namespace {

constexpr int kRowBytes = 16;

constexpr bool printable(unsigned char c) {
  return c >= 0x20 && c <= 0x7E;
}

// Per byte value: its "XX " hex cell (with one more space, so that a cell is one 4-byte store),
// and how the ASCII and kanji columns show it.
struct ByteTables {
  char hex[256][4];
  unsigned char ascii[256];  // the byte, or a space when it is not printable
  unsigned char kana[256];   // as ascii, but SJIS half-width kana (A1 to DF) as themselves
  constexpr ByteTables() : hex(), ascii(), kana() {
    constexpr char digits[] = "0123456789ABCDEF";
    for (int c = 0; c < 256; ++c) {
      const auto b = static_cast<unsigned char>(c);
      hex[c][0] = digits[c >> 4];
      hex[c][1] = digits[c & 15];
      hex[c][2] = ' ';
      hex[c][3] = ' ';
      ascii[c] = printable(b) ? b : ' ';
      kana[c] = printable(b) || (c >= 0xA1 && c <= 0xDF) ? b : ' ';
    }
  }
};
constexpr ByteTables kTables;

// Byte-wise arithmetic on 8 bytes in a word: a byte of ones, and each byte's high bit.
constexpr uint64_t kOnes = 0x0101010101010101ULL;
constexpr uint64_t kHigh = kOnes * 0x80;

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

// Per 8 bits, the 8 bytes whose high bits they are.
struct BitBytes {
  uint64_t bytes[256];
  constexpr BitBytes() : bytes() {
    for (int bits = 0; bits < 256; ++bits) {
      for (int k = 0; k < 8; ++k) {
        if ((bits >> k & 1) != 0) bytes[bits] |= uint64_t{0x80} << (8 * k);
      }
    }
  }
};
constexpr BitBytes kBitBytes;

// 8 bytes of the ASCII or kanji column, one a position: printable ASCII as itself, and so a byte
// whose bit is set in `kept` (one bit a byte) and, with `kana`, a half-width kana (A1 to DF);
// anything else a space.
uint64_t shown_bytes(uint64_t w, unsigned kept_bits, bool kana) {
  const uint64_t low = w & ~kHigh;  // each byte's low seven bits; sums below stay in the byte
  const uint64_t from_20 = (low + kOnes * (0x80 - 0x20)) & kHigh;    // low seven bits >= 0x20
  const uint64_t not_7f = ~(low + kOnes) & kHigh;                    // and not 0x7F
  const uint64_t from_21 = (low + kOnes * (0x80 - 0x21)) & kHigh;    // low seven bits >= 0x21
  const uint64_t below_60 = ~(low + kOnes * (0x80 - 0x60)) & kHigh;  // and below 0x60
  const uint64_t printable = ~w & from_20 & not_7f;
  const uint64_t half_width = kana ? w & from_21 & below_60 : 0;
  const uint64_t kept = printable | half_width | kBitBytes.bytes[kept_bits & 0xFF];
  const uint64_t mask = (kept >> 7) * 0xFF;
  return (w & mask) | (kOnes * 0x20 & ~mask);
}

// The high bits of 8 bytes (each byte 0x80 or 0) as 8 bits, byte k as bit k.
unsigned high_bits(uint64_t w) {
  return static_cast<unsigned>(((w >> 7) * 0x0102040810204080ULL) >> 56);
}

}  // namespace

// The kanji column in SJIS or EUC: a pair whose second byte is valid shows as itself. Random
// bytes make a branch on each byte unpredictable, so the pairs are found as bit masks, and a
// row without EUC half-width kana (which show a space after them) shows one byte a position,
// eight at a time.
unsigned char* RowFormatter::kanji_column(const unsigned char* row, int n, int available,
                                          unsigned char* out) {
  const bool sjis = code_ == encoding::KanjiCode::SJIS;
  const uint8_t* pair_columns =
      encoding::pair_columns(sjis ? encoding::PAIRS_SJIS : encoding::PAIRS_EUC);
  // The columns of the pair at each position (0: none), then as bits: `candidates` bit k, a
  // valid pair at k and k + 1; `narrow` bit k, one column wide (an EUC half-width kana).
  uint8_t columns[kRowBytes];
  for (int k = 0; k < kRowBytes; ++k) columns[k] = pair_columns[row[k] << 8 | row[k + 1]];
  unsigned candidates = 0;
  unsigned narrow = 0;
  for (int half = 0; half < 2; ++half) {
    uint64_t word;
    std::memcpy(&word, columns + 8 * half, sizeof word);
    const uint64_t some = (word + kOnes * 0x7F) & kHigh;            // 1 or 2
    const uint64_t one = ~((word ^ kOnes) + kOnes * 0x7F) & kHigh;  // exactly 1
    candidates |= high_bits(some) << (8 * half);
    narrow |= high_bits(one) << (8 * half);
  }
  // A pair needs its second byte read; a first byte carried in is no lead.
  candidates &= (1u << (available > 0 ? available - 1 : 0)) - 1;
  candidates &= ~unsigned(carried_);
  const unsigned low = kPairStarts.starts[0][candidates & 0xFF];
  const int middle = kPairStarts.carry[0][candidates & 0xFF];
  const unsigned starts = low | unsigned{kPairStarts.starts[middle][candidates >> 8]} << 8;
  const unsigned trails = starts << 1 | unsigned(carried_);
  const unsigned last = starts >> (kRowBytes - 1) & 1;  // a pair takes the look-ahead
  if ((narrow & starts) == 0) {
    const unsigned in_pair = starts | trails;
    for (int k = 0; k < kRowBytes; k += 8) {
      uint64_t word;
      std::memcpy(&word, row + k, sizeof word);
      word = shown_bytes(word, in_pair >> k, sjis);
      std::memcpy(out + k, &word, sizeof word);
    }
    // The byte carried in shows as a space.
    const auto carried_in = static_cast<unsigned char>(0u - unsigned(carried_));
    out[0] = static_cast<unsigned char>((' ' & carried_in) | (out[0] & ~carried_in));
    out[kRowBytes] = row[kRowBytes];
    carried_ = static_cast<int>(last);
    return out + n + static_cast<int>(last);
  }
  const unsigned char* shown = sjis ? kTables.kana : kTables.ascii;
  if (carried_ != 0) *out++ = ' ';
  for (int k = 0; k < n; ++k) {
    const unsigned char c = row[k];
    if ((trails >> k & 1) != 0) continue;
    if ((starts >> k & 1) == 0) {
      *out++ = shown[c];
      continue;
    }
    *out++ = c;
    *out++ = row[k + 1];
    if ((narrow >> k & 1) != 0) *out++ = ' ';
  }
  carried_ = static_cast<int>(last);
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
  // Where well-formed characters of two or three bytes start, tested without a branch on the
  // bytes (random bytes would make one unpredictable); characters of four bytes have no
  // Shift-JIS form.
  unsigned starts = 0;
  for (int k = 0; k < n; ++k) {
    const encoding::utf8_detail::Lead lead = encoding::utf8_detail::kLeads.leads[row[k]];
    const unsigned char second = row[k + 1];
    const bool formed = (lead.length == 2) | ((lead.length == 3) & ((row[k + 2] & 0xC0) == 0x80));
    const bool whole = k + lead.length <= available;
    const bool fits = (second >= lead.second_min) & (second <= lead.second_max);
    const bool start = formed & whole & fits;
    starts |= unsigned{start} << k;
  }
  int end = n;  // columns written
  int carried = 0;
  for (; starts != 0; starts &= starts - 1) {
    const int i = std::countr_zero(starts);
    const int length = encoding::utf8_detail::kLeads.leads[row[i]].length;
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
  const int look_ahead = kanji_column_ && utf8 ? kMaxLookAhead : 1;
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
      word = shown_bytes(word, 0, false);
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

  if (kanji_column_) {
    *out++ = ' ';
    *out++ = ' ';
    out = utf8 ? utf8_column(row, ascii, n, available, out) : kanji_column(row, n, available, out);
  }
  *out = 0;
  buffer.shift_count = 0;  // rows hold characters of one set
  buffer.length = static_cast<std::size_t>(out - buffer.bytes);
  return more;
}

}  // namespace dump
