#include "dump/dump_line.h"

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

// The kanji column in SJIS or EUC: a pair whose second byte is valid shows as itself.
unsigned char* RowFormatter::kanji_column(const unsigned char* row, int n, int available,
                                          unsigned char* out) {
  const bool sjis = code_ == encoding::KanjiCode::SJIS;
  const encoding::ByteClass* lead = kTables.lead[sjis ? 1 : 0];
  const bool* trail_valid = kTables.trail[sjis ? 1 : 0];
  const unsigned char* shown = sjis ? kTables.kana : kTables.ascii;
  int i = 0;
  if (carried_ > 0) {
    *out++ = ' ';
    i = 1;
  }
  int carried = 0;
  while (i < n) {
    const unsigned char c = row[i];
    const encoding::ByteClass kind = lead[c];
    if (kind != encoding::SINGLE && i + 1 < available && trail_valid[row[i + 1]]) {
      *out++ = c;
      *out++ = row[i + 1];
      if (kind == encoding::PAIR_NARROW) *out++ = ' ';
      if (i + 1 == kRowBytes) carried = 1;
      i += 2;
    } else {
      *out++ = shown[c];
      ++i;
    }
  }
  carried_ = carried;
  return out;
}

// The kanji column in UTF-8: a character with a Shift-JIS form of its own shows that form at
// its first byte's column, then spaces up to the columns its bytes cover in this row; the bytes
// it carries into the next row are spaces there. Any other byte shows as the ASCII column shows
// it. A row thus takes at most 17 columns: a wide form on the last byte.
unsigned char* RowFormatter::utf8_column(const unsigned char* row, int n, int available,
                                         unsigned char* out) {
  int i = 0;
  for (; i < carried_ && i < n; ++i) *out++ = ' ';
  int carried = 0;
  while (i < n) {
    const unsigned char c = row[i];
    if (c >= 0x80) {
      const std::string_view rest(reinterpret_cast<const char*>(row + i),
                                  static_cast<std::size_t>(available - i));
      const int length = encoding::utf8_sequence(rest);
      if (length > 1) {
        const encoding::SjisForm form =
            encoding::own_sjis_form(encoding::utf8_code_point(row + i, length));
        if (form.size > 0) {
          for (std::size_t k = 0; k < form.size; ++k) *out++ = form.bytes[k];
          const int covered = length < n - i ? length : n - i;
          for (int k = static_cast<int>(form.size); k < covered; ++k) *out++ = ' ';
          if (i + length > n) carried = i + length - n;
          i += length;
          continue;
        }
      }
    }
    *out++ = kTables.ascii[c];
    ++i;
  }
  carried_ = carried;
  return out;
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
    out = utf8 ? utf8_column(row, n, available, out) : kanji_column(row, n, available, out);
  }
  *out = 0;
  buffer.may_shift = false;  // rows hold no control bytes
  buffer.length = static_cast<std::size_t>(out - buffer.bytes);
  return more;
}

}  // namespace dump
