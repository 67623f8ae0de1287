#include "dump/dump_line.h"

#include <cstring>

#include "text/kanji.h"

namespace dump {
namespace {

constexpr int kRowBytes = 16;

constexpr bool printable(unsigned char c) { return c >= 0x20 && c <= 0x7E; }

// "XX " for every byte value.
struct HexCells {
  char cell[256][3];
  constexpr HexCells() : cell() {
    constexpr char digits[] = "0123456789ABCDEF";
    for (int c = 0; c < 256; ++c) {
      cell[c][0] = digits[c >> 4];
      cell[c][1] = digits[c & 15];
      cell[c][2] = ' ';
    }
  }
};
constexpr HexCells kHex;

}  // namespace

bool format_dump_line(job::Job& job) {
  job::InputStream& input = job.input;
  unsigned char row[kRowBytes + 1];
  int n = 0;
  while (n < kRowBytes) {
    const int c = input.get();
    if (c == job::InputStream::END) break;
    row[n++] = static_cast<unsigned char>(c);
  }
  bool more = false;
  if (n == kRowBytes) {
    const int next = input.get();
    if (next != job::InputStream::END) {
      row[kRowBytes] = static_cast<unsigned char>(next);
      input.unget(next);
      more = true;
    }
  }
  // The byte after the last one, when there is one, can complete a pair.
  const int available = n + (more ? 1 : 0);

  text::LineBuffer& buffer = job.line_buffer;
  unsigned char* out = buffer.bytes + buffer.length;
  for (int k = 0; k < kRowBytes; ++k) {
    if (k < n) {
      std::memcpy(out, kHex.cell[row[k]], 3);
    } else {
      std::memset(out, ' ', 3);
    }
    out += 3;
  }
  *out++ = ' ';
  for (int k = 0; k < kRowBytes; ++k) *out++ = k < n && printable(row[k]) ? row[k] : ' ';

  if (job.settings.columns == 2) {
    *out++ = ' ';
    *out++ = ' ';
    const int code = static_cast<int>(job.settings.kanji_code);
    const text::LeadClassifier classify = text::lead_classifiers[code];
    const text::TrailValidator trail_valid = text::trail_validators[code];
    const bool sjis = job.settings.kanji_code == job::KanjiCode::SJIS;
    int i = 0;
    if (job.trail_carried) {
      *out++ = ' ';
      i = 1;
      job.trail_carried = false;
    }
    bool unused_shift = false;
    while (i < n) {
      const unsigned char c = row[i];
      const text::ByteClass kind = classify(c, unused_shift, input);
      if ((kind == text::PAIR_WIDE || kind == text::PAIR_NARROW) && i + 1 < available &&
          trail_valid(row[i + 1])) {
        *out++ = c;
        *out++ = row[i + 1];
        if (kind == text::PAIR_NARROW) *out++ = ' ';
        if (i + 1 == kRowBytes) job.trail_carried = true;
        i += 2;
      } else {
        *out++ = printable(c) || (sjis && c >= 0xA0 && c <= 0xDF) ? c : ' ';
        ++i;
      }
    }
  }
  *out = 0;
  buffer.length = static_cast<std::size_t>(out - buffer.bytes);
  return more;
}

}  // namespace dump
