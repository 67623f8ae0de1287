#include "text/line_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__) && !defined(FOLIOSET_NO_SIMD)
#include <emmintrin.h>
#define FOLIOSET_LINE_SSE2 1
#endif

#include "encoding/pair_table.h"
#include "text/jis_escape.h"

namespace text {
namespace {

constexpr int kTab = 0x09;
constexpr int kBackspace = 0x08;
constexpr int kLineFeed = 0x0A;
constexpr int kFormFeed = 0x0C;
constexpr std::size_t kPrefixSize = 6;  // "0001: "

// One bit (the high bit of its byte) for each of the 8 bytes of `w` that is not printable ASCII
// (0x20 to 0x7E). Bits above the first one set may be set wrongly; the lowest is exact.
uint64_t unprintable(uint64_t w) {
  constexpr uint64_t kOnes = 0x0101010101010101ULL;
  constexpr uint64_t kHigh = 0x8080808080808080ULL;
  const uint64_t below_space = (w - kOnes * 0x20) & ~w & kHigh;
  const uint64_t above_tilde = ((w + kOnes * (0x7F - 0x7E)) | w) & kHigh;
  return below_space | above_tilde;
}

// Copies the printable ASCII (0x20 to 0x7E) at the start of `in`, at most `limit` bytes, to
// `out`; returns how many. Blocks are stored before they are tested: bytes past the run are
// written over by what follows them, and neither side is touched past `limit`.
std::size_t copy_printable(const unsigned char* in, std::size_t limit, unsigned char* out) {
  std::size_t m = 0;
#ifdef FOLIOSET_LINE_SSE2
  // 16 bytes at a time: a signed compare puts 0x80 to 0xFF below the space.
  const __m128i below = _mm_set1_epi8(0x1F);
  const __m128i above = _mm_set1_epi8(0x7F);
  while (m + 16 <= limit) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + m));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + m), v);
    const __m128i printable = _mm_and_si128(_mm_cmpgt_epi8(v, below), _mm_cmplt_epi8(v, above));
    const unsigned other = static_cast<unsigned>(_mm_movemask_epi8(printable)) ^ 0xFFFFu;
    if (other != 0) return m + static_cast<std::size_t>(std::countr_zero(other));
    m += 16;
  }
#endif
  while (m + 8 <= limit) {
    uint64_t word;
    std::memcpy(&word, in + m, sizeof word);
    std::memcpy(out + m, &word, sizeof word);
    const uint64_t other = unprintable(word);
    if (other != 0) return m + static_cast<std::size_t>(std::countr_zero(other)) / 8;
    m += 8;
  }
  while (m < limit && in[m] >= 0x20 && in[m] < 0x7F) {
    out[m] = in[m];
    ++m;
  }
  return m;
}

// Wide pairs whose bytes all lie in two ranges for the lead and two for the second byte: a
// lead in [lead_low[r], lead_high[r]] and a second byte in [second_low[r], second_high[r]].
struct WidePairRanges {
  unsigned char lead_low[2], lead_high[2], second_low[2], second_high[2];
};

// The ranges of a wide pair in each table, as its classifier and trail validator say.
constexpr WidePairRanges wide_pair_ranges(encoding::PairCode code) {
  switch (code) {
    case encoding::PAIRS_SJIS:
      return {{0x81, 0xE0}, {0x9F, 0xFC}, {0x40, 0x80}, {0x7E, 0xFC}};
    case encoding::PAIRS_EUC:
      return {{0xA1, 0xA1}, {0xFE, 0xFE}, {0xA1, 0xA1}, {0xFE, 0xFE}};
    case encoding::PAIRS_JIS_KANJI:
      return {{0x21, 0x21}, {0x7E, 0x7E}, {0x21, 0x21}, {0x7E, 0x7E}};
  }
  return {};
}

#ifdef FOLIOSET_LINE_SSE2
// The bytes of `v` outside both ranges [low, low + span] that `ranges` holds as low, span, low,
// span, one bit a byte (unsigned compares made of a wrapping subtraction and a minimum).
unsigned outside(__m128i v, const unsigned char (&ranges)[4][16]) {
  const auto at = [&ranges](int k) {
    return _mm_load_si128(reinterpret_cast<const __m128i*>(ranges[k]));
  };
  const __m128i first = _mm_sub_epi8(v, at(0));
  const __m128i second = _mm_sub_epi8(v, at(2));
  const __m128i in_first = _mm_cmpeq_epi8(_mm_min_epu8(first, at(1)), first);
  const __m128i in_second = _mm_cmpeq_epi8(_mm_min_epu8(second, at(3)), second);
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(in_first, in_second))) ^ 0xFFFFu;
}
#endif

// Copies whole wide pairs from `in` to `out` a block of 16 bytes at a time while `readable`
// bytes of `in` hold the block, up to `pairs` of them or the first pair whose bytes lie outside
// `ranges`; returns how many. The last block may be stored past the pairs taken. The scalar loop
// after it tests the pair it stopped at against the pair table and takes over.
std::size_t copy_wide_pairs(const unsigned char* in, std::size_t pairs, std::size_t readable,
                            unsigned char* out, const unsigned char (&ranges)[4][16]) {
  std::size_t k = 0;
#ifdef FOLIOSET_LINE_SSE2
  while (k < pairs && 2 * k + 16 <= readable) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + 2 * k));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * k), v);
    const unsigned bad = outside(v, ranges);
    const std::size_t whole = bad != 0 ? static_cast<std::size_t>(std::countr_zero(bad)) / 2 : 8;
    const std::size_t taken = std::min(whole, pairs - k);
    k += taken;
    if (taken < 8) break;
  }
#else
  (void)in;
  (void)pairs;
  (void)readable;
  (void)out;
  (void)ranges;
#endif
  return k;
}
}  // namespace

LineReader::LineReader(input::InputStream& input, page::LineBuffer& line,
                       const ReaderSettings& settings)
    : input_(input), line_(line), settings_(settings) {
  items_[0].end = kNoItemEnd;
  text_start_ = settings.line_numbers ? kPrefixSize : 0;
  line_width_ = settings.chars_per_line - static_cast<int32_t>(text_start_);
  // Per byte and per JIS shift state (index 1 inside a kanji run): whether the byte is a plain
  // one-column character, or the lead of a pair and its width. Control bytes are neither (the
  // reader acts on some, shows the others, and a JIS escape starts with one), nor is a byte that
  // opens no character: the byte-at-a-time path takes them, and pairs whose second byte is not
  // valid.
  const bool jis = settings.code == encoding::KanjiCode::JIS;
  geta_ = encoding::geta_mark(settings.code);
  for (int state = 0; state < 2; ++state) {
    for (int c = 0; c < 256; ++c) {
      const auto byte = static_cast<unsigned char>(c);
      encoding::ByteClass kind = encoding::classify_byte(settings.code, byte);
      if (jis && state == 1) {
        kind = encoding::jis_pair_byte(byte) ? encoding::PAIR_WIDE : encoding::NO_CHARACTER;
      }
      plain_[state][c] = !encoding::is_control(byte) && kind == encoding::SINGLE;
      pair_width_[state][c] = kind == encoding::PAIR_WIDE || kind == encoding::PAIR_NARROW
                                  ? static_cast<uint8_t>(encoding::char_width(kind))
                                  : 0;
    }
    // The block test of wide pairs: even bytes of a block are leads, odd bytes second bytes.
    const WidePairRanges r = wide_pair_ranges(pair_code(state));
    for (int k = 0; k < 16; k += 2) {
      for (int range = 0; range < 2; ++range) {
        pair_ranges_[state][2 * range][k] = r.lead_low[range];
        pair_ranges_[state][2 * range][k + 1] = r.second_low[range];
        pair_ranges_[state][2 * range + 1][k] =
            static_cast<unsigned char>(r.lead_high[range] - r.lead_low[range]);
        pair_ranges_[state][2 * range + 1][k + 1] =
            static_cast<unsigned char>(r.second_high[range] - r.second_low[range]);
      }
    }
  }
}

bool LineReader::copy_run(std::size_t& line_pos, int32_t& columns) {
  // Byte stores into the line may alias anything, so the position is kept in a local.
  std::size_t pos = line_pos;
  input::InputStream& input = input_;
  const auto run = input.buffered();
  const unsigned char* const p = run.data();
  const std::size_t size = run.size();
  const int state = settings_.code == encoding::KanjiCode::JIS && kanji_in_ ? 1 : 0;
  const bool* plain = plain_[state];
  const uint8_t* pair_width = pair_width_[state];
  const uint8_t* pair_columns = encoding::pair_columns(pair_code(state));
  unsigned char* const line = line_.bytes;
  const std::size_t byte_limit = kLineByteLimit - shift_bytes_;
  int32_t left = line_width_ - columns;
  const int32_t tab_width = settings_.tab_width;
  std::size_t n = 0;
  bool line_fed = false;
  // Each byte is taken only while the line has a column left and holds fewer than the byte
  // limit, as the byte-at-a-time path does.
  while (n < size && left > 0 && pos < byte_limit) {
    const unsigned char c = p[n];
    if (plain[c]) {
      const std::size_t limit =
          std::min({size - n, static_cast<std::size_t>(left), byte_limit - pos});
      // Printable ASCII, plain in every code and state, is copied a block at a time up to the
      // first other byte; the table takes the plain bytes of other kinds.
      std::size_t m = copy_printable(p + n, limit, line + pos);
      while (m < limit && plain[p[n + m]]) {
        line[pos + m] = p[n + m];
        ++m;
      }
      pos += m;
      n += m;
      left -= static_cast<int32_t>(m);
      continue;
    }
    if (c == kTab) {
      // A tab whose spaces fit the line, up to its stop; one that would reach the line's end
      // takes the byte-at-a-time path, which owes the rest to the continuation line. All 32
      // spaces that a tab can take are stored; those past its own are written over.
      const int32_t spaces = tab_width - (line_width_ - left) % tab_width;
      if (spaces > left) break;
      std::memset(line + pos, ' ', 32);
      pos += static_cast<std::size_t>(spaces);
      left -= spaces;
      ++n;
      continue;
    }
    // Pairs whose valid second bytes are buffered. While `safe` more pairs surely fit the
    // buffer, the columns and the byte limit, those bounds go untested.
    if (c == kLineFeed) {
      // The line ends here, as the byte-at-a-time path ends it.
      ++n;
      line_fed = true;
      break;
    }
    if (pair_width[c] == 0) break;
    std::size_t safe =
        std::min({(size - n) / 2, static_cast<std::size_t>(left) / 2, (byte_limit - pos) / 2});
    if (safe == 0) {
      if (pair_width[c] > left || size - n < 2) break;
      safe = 1;  // one pair still fits, tested in full
    }
    // The run ends at a pair of another width, so that it is one item.
    const std::size_t start = n;
    const std::size_t start_pos = pos;
    const uint8_t run_width = pair_width[c];
    if (run_width == 2) {
      const std::size_t copied =
          copy_wide_pairs(p + n, safe, size - n, line + pos, pair_ranges_[state]);
      n += 2 * copied;
      pos += 2 * copied;
      safe -= copied;
    }
    for (; safe > 0; --safe) {
      // A second byte that is not valid takes the byte-at-a-time path, which shows a geta mark.
      if (pair_columns[p[n] << 8 | p[n + 1]] != run_width) break;
      std::memcpy(line + pos, p + n, 2);
      pos += 2;
      n += 2;
    }
    if (n == start) break;
    const auto count = static_cast<uint16_t>((n - start) / 2);
    left -= count * run_width;
    Item& last = items_[item_count_];
    if (last.end == start_pos && last.size == 2 && last.columns == run_width && last.shifts == 0) {
      last.count = static_cast<uint16_t>(last.count + count);
      last.end = static_cast<uint16_t>(pos);
    } else {
      items_[++item_count_] = {static_cast<uint16_t>(pos), count, 2, run_width, 0};
    }
  }
  columns = line_width_ - left;
  line_pos = pos;
  input.consume(n);
  return line_fed;
}

void LineReader::add_shift(std::size_t pos, lips::CharSet set) {
  line_.shifts[line_.shift_count++] = {static_cast<uint16_t>(pos), set};
  shift_bytes_ += lips::shift_code(set).size();
}

void LineReader::store_shift(std::size_t pos, lips::CharSet set) {
  // A shift directly after another one replaces it.
  Item& last = items_[item_count_];
  if (last.end == pos && last.columns == 0) {
    page::LineBuffer::Shift& shift = line_.shifts[line_.shift_count - 1];
    shift_bytes_ = shift_bytes_ - lips::shift_code(shift.set).size() + lips::shift_code(set).size();
    shift.set = set;
    return;
  }
  add_shift(pos, set);
  items_[++item_count_] = {static_cast<uint16_t>(pos), 1, 0, 0, 1};
}

bool LineReader::store_two(std::size_t& pos, int32_t& columns, unsigned char first,
                           unsigned char second, int32_t width) {
  if (columns + width > line_width_) return false;
  line_.bytes[pos] = first;
  line_.bytes[pos + 1] = second;
  pos += 2;
  columns += width;
  items_[++item_count_] = {static_cast<uint16_t>(pos), 1, 2, static_cast<uint8_t>(width), 0};
  return true;
}

bool LineReader::store_geta(std::size_t& pos, int32_t& columns) {
  if (settings_.code != encoding::KanjiCode::JIS || kanji_in_) {
    if (!store_two(pos, columns, geta_.bytes[0], geta_.bytes[1], 2)) return false;
  } else {
    // Outside a kanji run the mark is the kanji set's, invoked for it alone.
    if (columns + 2 > line_width_) return false;
    add_shift(pos, lips::CharSet::G2);
    line_.bytes[pos] = geta_.bytes[0];
    line_.bytes[pos + 1] = geta_.bytes[1];
    pos += 2;
    columns += 2;
    add_shift(pos, lips::CharSet::G0);
    items_[++item_count_] = {static_cast<uint16_t>(pos), 1, 2, 2, 2};
  }
  ++geta_marks_;
  return true;
}

void LineReader::backspace(std::size_t& pos, int32_t& columns) {
  if (items_[item_count_].end == pos) {
    Item& last = items_[item_count_];
    if (last.columns == 0) return;  // never step into a shift
    pos -= last.size;
    columns -= last.columns;
    last.end = static_cast<uint16_t>(pos);
    if (--last.count == 0) {
      for (int k = 0; k < last.shifts; ++k) {
        shift_bytes_ -= lips::shift_code(line_.shifts[--line_.shift_count].set).size();
      }
      --item_count_;
    }
  } else if (pos > text_start_) {
    --pos;
    --columns;
  }
}

void LineReader::skip_escape_sequence() {
  input::InputStream& input = input_;
  const auto in = [](int c, int low, int high) { return c >= low && c <= high; };
  const int first = input.get();
  if (first == '[') {
    // CSI: parameter bytes, intermediate bytes, one final byte.
    int c = input.get();
    while (in(c, 0x30, 0x3F)) c = input.get();
    while (in(c, 0x20, 0x2F)) c = input.get();
    if (!in(c, 0x40, 0x7E)) input.unget(c);
    return;
  }
  if (first == ']' || first == 'P' || first == 'X' || first == '^' || first == '_') {
    // A string, up to BEL or ESC \; any other control byte ends it and is read as usual.
    for (;;) {
      const int c = input.get();
      if (c == input::InputStream::END || c == 0x07) return;
      if (c == encoding::kEscape) {
        const int next = input.get();
        if (next == '\\') return;
        input.unget(next);
        input.unget(c);
        return;
      }
      if (encoding::is_control(static_cast<unsigned char>(c))) {
        input.unget(c);
        return;
      }
    }
  }
  // ESC, intermediate bytes, one final byte; an ESC that starts no sequence goes alone.
  int c = first;
  while (in(c, 0x20, 0x2F)) c = input.get();
  if (!in(c, 0x30, 0x7E)) input.unget(c);
}

Read LineReader::end_at_input_end(std::size_t pos, int32_t columns) {
  if (columns > 0) return finish(pos);
  line_.length = 0;
  line_.bytes[0] = 0;
  line_.shift_count = 0;
  return Read::END;
}

Read LineReader::read_line() {
  const ReaderSettings& settings = settings_;
  input::InputStream& input = input_;
  unsigned char* const line = line_.bytes;
  const bool jis = settings.code == encoding::KanjiCode::JIS;

  if (line_number_ > 9999) line_number_ -= 10000;
  if (settings.line_numbers) {
    if (at_line_start_) {
      const int32_t n = line_number_;
      line[0] = static_cast<unsigned char>('0' + n / 1000);
      line[1] = static_cast<unsigned char>('0' + n / 100 % 10);
      line[2] = static_cast<unsigned char>('0' + n / 10 % 10);
      line[3] = static_cast<unsigned char>('0' + n % 10);
      line[4] = ':';
      line[5] = ' ';
    } else {
      std::memset(line, ' ', kPrefixSize);
    }
  }
  std::size_t pos = text_start_;
  if (tab_carry_ > 0) {
    std::memset(line + pos, ' ', static_cast<std::size_t>(tab_carry_));
    pos += static_cast<std::size_t>(tab_carry_);
  }
  int32_t columns = tab_carry_;
  tab_carry_ = 0;
  at_line_start_ = false;
  item_count_ = 0;
  line_.shift_count = 0;
  shift_bytes_ = 0;

  while (columns < line_width_) {
    if (pos + shift_bytes_ >= kLineByteLimit) break;

    // Runs of plain characters and pairs are copied straight from the input's buffer, up to
    // a byte they cannot take, the end of the buffer or the end of the line.
    if (copy_run(pos, columns)) {
      ++line_number_;
      at_line_start_ = true;
      return finish(pos);
    }
    if (columns >= line_width_ || pos + shift_bytes_ >= kLineByteLimit) break;

    const int c = input.get();
    switch (c) {
      case input::InputStream::END:
        return end_at_input_end(pos, columns);
      case kLineFeed:
        ++line_number_;
        at_line_start_ = true;
        return finish(pos);
      case kFormFeed:
        at_line_start_ = true;
        if (pos > text_start_ || line_.shift_count > 0) {
          // The form feed comes back as the next call's.
          input.unget(c);
          return finish(pos);
        }
        {
          const int next = input.get();
          if (next == kLineFeed) {
            ++line_number_;
          } else {
            input.unget(next);
          }
        }
        return finish(pos, Read::FORM_FEED);
      case kTab: {
        // Spaces up to the next tab stop or the end of the line, at least one. All 32 that a
        // tab can take are stored; those past its own are written over by what follows.
        const int32_t spaces =
            std::min(settings.tab_width - columns % settings.tab_width, line_width_ - columns);
        std::memset(line + pos, ' ', 32);
        pos += static_cast<std::size_t>(spaces);
        columns += spaces;
        if (columns % settings.tab_width != 0) {
          tab_carry_ = settings.tab_width - columns % settings.tab_width;
        }
        break;
      }
      case kBackspace:
        backspace(pos, columns);
        break;
      default: {
        const auto byte = static_cast<unsigned char>(c);
        encoding::ByteClass kind = jis ? classify_jis(byte, kanji_in_, input)
                                       : encoding::classify_byte(settings.code, byte);
        if (kind == encoding::KANJI_IN) {
          store_shift(pos, lips::CharSet::G2);
          break;
        }
        if (kind == encoding::KANJI_OUT) {
          store_shift(pos, lips::CharSet::G0);
          break;
        }
        if (byte == encoding::kEscape && settings.strip_escapes) {
          skip_escape_sequence();
          break;
        }
        if (jis && kanji_in_) {
          if (byte == ' ') {
            line[pos++] = byte;
            ++columns;
            break;
          }
          // '^' would print as a kanji inside a run: a control byte is a geta mark there, as is
          // any byte no pair begins with.
          if (!encoding::jis_pair_byte(byte)) kind = encoding::NO_CHARACTER;
        } else if (jis) {
          kind = encoding::classify_jis_single(byte);
        }
        if (kind == encoding::SINGLE && encoding::is_control(byte)) {
          // A control byte never reaches the printer: caret notation.
          if (!store_two(pos, columns, '^', byte ^ 0x40, 2)) {
            input.unget(c);  // it opens the continuation line whole
            return finish(pos);
          }
          break;
        }
        if (kind == encoding::SINGLE) {
          line[pos++] = byte;
          ++columns;
          break;
        }
        if (kind == encoding::NO_CHARACTER || kind == encoding::SS3) {
          if (!store_geta(pos, columns)) {
            input.unget(c);
            return finish(pos);
          }
          // After SS3 a JIS X 0212 character takes two bytes 0xA1 to 0xFE, all three one geta
          // mark; any other byte after SS3 is read again.
          if (kind == encoding::SS3) {
            const int first = input.get();
            if (first != input::InputStream::END &&
                encoding::euc_trail_valid(static_cast<unsigned char>(first))) {
              const int second = input.get();
              if (second == input::InputStream::END ||
                  !encoding::euc_trail_valid(static_cast<unsigned char>(second))) {
                input.unget(second);
                input.unget(first);
              }
            } else {
              input.unget(first);
            }
          }
          break;
        }
        // A pair needs a valid second byte; without one the lead shows as a geta mark and the
        // byte after it is read again.
        const int trail = input.get();
        const bool valid =
            trail != input::InputStream::END &&
            (jis ? encoding::jis_pair_byte(static_cast<unsigned char>(trail))
                 : encoding::pair_valid(settings.code, kind, static_cast<unsigned char>(trail)));
        const bool stored = valid ? store_two(pos, columns, byte, static_cast<unsigned char>(trail),
                                              encoding::char_width(kind))
                                  : store_geta(pos, columns);
        if (!stored) {
          // The character opens the continuation line whole.
          input.unget(trail);
          input.unget(c);
          return finish(pos);
        }
        if (!valid) input.unget(trail);
      }
    }
  }

  // A full line. A line feed right after it belongs to it; anything else starts the
  // continuation line. Owed tab spaces only go to a continuation of the same source line.
  finish(pos);
  const int next = input.get();
  if (next == kLineFeed) {
    ++line_number_;
    at_line_start_ = true;
  } else {
    input.unget(next);
  }
  if (next == kLineFeed || next == kFormFeed || next == input::InputStream::END) tab_carry_ = 0;
  return Read::LINE;
}

}  // namespace text
