// The printer stream: the one path by which bytes reach the printer, and the LIPS command
// builders. Output is buffered in memory and handed to the sink in large blocks.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "lips/sink.h"

#if defined(__SSE2__) && !defined(FOLIOSET_NO_SIMD)
#include <emmintrin.h>
#define FOLIOSET_STREAM_SSE2 1
#endif

namespace lips {

// Control codes of the printer language.
inline constexpr unsigned char ESC = 0x1B;
inline constexpr unsigned char SI = 0x0F;
inline constexpr unsigned char SO = 0x0E;
inline constexpr unsigned char FF = 0x0C;

// The character sets a locking shift invokes: G0 the alphanumeric set (SI), G1 (SO) and G2
// (ESC n), which set-up loads with the kana and kanji fonts.
enum class CharSet : uint8_t { G0 = 0, G1 = 1, G2 = 2 };

// The shift code that invokes `set`.
constexpr std::string_view shift_code(CharSet set) {
  switch (set) {
    case CharSet::G0:
      return "\x0f";
    case CharSet::G1:
      return "\x0e";
    case CharSet::G2:
      return "\x1bn";
  }
  return {};
}

class PrinterStream {
 public:
  static constexpr std::size_t kBufferSize = 64 * 1024;

  explicit PrinterStream(Sink& sink);
  ~PrinterStream();
  PrinterStream(const PrinterStream&) = delete;
  PrinterStream& operator=(const PrinterStream&) = delete;

  // A newline reaches the printer as CR LF; every other byte passes unchanged.
  void put_byte(unsigned char c) {
    if (c == '\n') append('\r');
    append(c);
  }
  // The same rule as put_byte, for a run of bytes at once.
  void put_bytes(const unsigned char* data, std::size_t size) {
    if (!put_plain_bytes(data, size)) put_bytes_slow(data, size);
  }
  void put_string(std::string_view text) {
    put_bytes(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  }

  void put_csi(std::string_view text);  // CSI text
  void put_dcs(std::string_view text);  // DCS text ST
  // Sends the shift code of `set`, as set-up and a text's own shifts ask, even when `set` is
  // in force already.
  void put_shift(CharSet set) {
    const std::string_view code = shift_code(set);
    put_raw(code.data(), code.size());
    invoked_ = set;
  }
  // Invokes `set`; writes nothing when it is in force already.
  void invoke(CharSet set) {
    if (set != invoked_) put_shift(set);
  }
  // The set the last shift code sent invoked.
  CharSet invoked() const { return invoked_; }

  // CSI "y;xf": an absolute position, vertical first, in 0.01 mm.
  void move_to(int32_t y, int32_t x) {
    const PositionText& start = position_text(y_texts_, y, "\x1b[", "");
    const PositionText& end = position_text(x_texts_, x, ";", "f");
    if (kBufferSize - used_ < kPositionRoom) flush();
    // Whole arrays go in single stores; the bytes past each text are written over by what
    // follows.
    unsigned char* const p = buffer_.get() + used_;
    std::memcpy(p, start.text, sizeof start.text);
    std::memcpy(p + start.size, end.text, sizeof end.text);
    used_ += start.size + end.size;
  }
  // A line between two points, each given horizontal first.
  void draw_segment(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  // A rectangle between two opposite corners, each given horizontal first.
  void draw_box(int32_t x1, int32_t y1, int32_t x2, int32_t y2);
  void end_job() { put_dcs("0J"); }
  void form_feed() { put_byte(FF); }

  // Hands the buffered bytes to the sink.
  void flush();
  bool failed() const { return sink_.failed(); }

 private:
  void append(unsigned char c) {
    if (used_ == kBufferSize) flush();
    buffer_[used_++] = c;
  }
  // Bytes that need no newline translation.
  void put_raw(const char* data, std::size_t size) {
    if (size <= kBufferSize - used_) {
      std::memcpy(buffer_.get() + used_, data, size);
      used_ += size;
    } else {
      put_raw_slow(data, size);
    }
  }
  void put_raw_slow(const char* data, std::size_t size);
  void put_bytes_slow(const unsigned char* data, std::size_t size);

  // Copies a run of at least 16 bytes that holds no newline and fits the buffer, 16 bytes at a
  // time, the last block ending at the run's end (over the one before it); false, with nothing
  // taken, for any other run. Neither side is touched outside the run.
  bool put_plain_bytes(const unsigned char* data, std::size_t size) {
#ifdef FOLIOSET_STREAM_SSE2
    if (size < 16 || size > kBufferSize - used_) return false;
    unsigned char* const out = buffer_.get() + used_;
    const __m128i newline = _mm_set1_epi8('\n');
    __m128i found = _mm_setzero_si128();
    const auto block = [&](std::size_t k) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + k));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + k), v);
      found = _mm_or_si128(found, _mm_cmpeq_epi8(v, newline));
    };
    const std::size_t last = size - 16;
    for (std::size_t k = 0; k < last; k += 16) block(k);
    block(last);
    if (_mm_movemask_epi8(found) != 0) return false;
    used_ += size;
    return true;
#else
    (void)data;
    (void)size;
    return false;
#endif
  }
  // The text of one coordinate of a position, "CSI y" or ";xf": the lines of every page go to
  // the same few heights and places, so the texts are kept by value in small tables, a slot
  // for each hash of the value. `size` 0 marks a slot not yet written.
  struct PositionText {
    int32_t value = 0;
    uint32_t size = 0;
    unsigned char text[16];
  };
  template <std::size_t N>
  static const PositionText& position_text(PositionText (&texts)[N], int32_t value,
                                           const char* before, const char* after) {
    static_assert((N & (N - 1)) == 0, "a power of two");
    PositionText& slot = texts[(static_cast<uint32_t>(value) * 0x9E3779B1u) >> 24 & (N - 1)];
    if (slot.value != value || slot.size == 0) set_position_text(slot, value, before, after);
    return slot;
  }
  static void set_position_text(PositionText& slot, int32_t value, const char* before,
                                const char* after);
  // Writes the decimal digits of `value`, after a '-' when negative, at `p`; returns their end.
  static unsigned char* put_signed(unsigned char* p, int32_t value);

  // Room a position takes in the buffer at most: its two texts, each stored whole.
  static constexpr std::size_t kPositionRoom = 16 + 16;

  Sink& sink_;
  std::unique_ptr<unsigned char[]> buffer_;
  std::size_t used_ = 0;
  CharSet invoked_ = CharSet::G0;
  PositionText y_texts_[256] = {};  // "CSI y"
  PositionText x_texts_[64] = {};   // ";xf"
};

}  // namespace lips
