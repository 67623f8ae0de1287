/*
 * Implements the printer stream's slow paths and command builders. Bytes collect in a fixed 64 KiB
 * buffer; flush hands them to the sink, and the destructor flushes what remains. Text is split at
 * newlines so each becomes CR LF, while commands go in raw. set_position_text formats coordinates
 * into the cached slots move_to copies.
 */
#include "lips/stream.h"

#include <algorithm>

namespace lips {

PrinterStream::PrinterStream(Sink& sink)
    : sink_(sink), buffer_(std::make_unique_for_overwrite<unsigned char[]>(kBufferSize)) {}

PrinterStream::~PrinterStream() {
  flush();
}

void PrinterStream::flush() {
  if (used_ > 0) sink_.write(buffer_.get(), used_);
  used_ = 0;
}

void PrinterStream::put_raw_slow(const char* data, std::size_t size) {
  while (size > 0) {
    // Flushing only when full lets a long run fill each block before it reaches the sink.
    if (used_ == kBufferSize) flush();
    const std::size_t n = std::min(size, kBufferSize - used_);
    std::memcpy(buffer_.get() + used_, data, n);
    used_ += n;
    data += n;
    size -= n;
  }
}

void PrinterStream::put_bytes_slow(const unsigned char* data, std::size_t size) {
  const unsigned char* end = data + size;
  while (data < end) {
    const void* lf = std::memchr(data, '\n', static_cast<std::size_t>(end - data));
    // Bytes up to the newline go raw, then CR LF replaces it: "ab\ncd" gives "ab\r\ncd".
    const unsigned char* stop = lf ? static_cast<const unsigned char*>(lf) : end;
    put_raw(reinterpret_cast<const char*>(data), static_cast<std::size_t>(stop - data));
    if (stop == end) break;
    put_raw("\r\n", 2);
    data = stop + 1;
  }
}

void PrinterStream::put_csi(std::string_view text) {
  put_raw("\x1b[", 2);
  put_raw(text.data(), text.size());
}

void PrinterStream::put_dcs(std::string_view text) {
  put_raw("\x1bP", 2);
  put_raw(text.data(), text.size());
  put_raw("\x1b\\", 2);
}

namespace {

constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Decimal digits of `value`. Positions have four or five.
int digit_count(uint32_t value) {
  // Example: 12345 fails the first test, and the loop stops at bound 100000, giving 5.
  if (value < 10000) return value < 10 ? 1 : value < 100 ? 2 : value < 1000 ? 3 : 4;
  int count = 5;
  for (uint32_t bound = 100000; count < 10 && value >= bound; bound *= 10) ++count;
  return count;
}

}  // namespace

unsigned char* PrinterStream::put_signed(unsigned char* p, int32_t value) {
  uint32_t magnitude = static_cast<uint32_t>(value);
  if (value < 0) {
    *p++ = '-';
    // Unsigned negation gives the magnitude even for INT32_MIN, whose int32 negation would
    // overflow.
    magnitude = 0u - magnitude;
  }
  // The digits are written from the last, two at a time.
  unsigned char* const end = p + digit_count(magnitude);
  unsigned char* q = end;
  while (magnitude >= 100) {
    q -= 2;
    // Example: 1234 writes "34" at end minus 2; 12 is then below 100 and goes to end minus 4.
    std::memcpy(q, kPairs + 2 * (magnitude % 100), 2);
    magnitude /= 100;
  }
  if (magnitude >= 10) {
    std::memcpy(q - 2, kPairs + 2 * magnitude, 2);
  } else {
    q[-1] = static_cast<unsigned char>('0' + magnitude);
  }
  return end;
}

void PrinterStream::set_position_text(PositionText& slot, int32_t value, const char* before,
                                      const char* after) {
  // At most 2 + 11 + 1 bytes: "CSI -2147483648" or ";-2147483648f".
  unsigned char* p = slot.text;
  while (*before != 0) *p++ = static_cast<unsigned char>(*before++);
  p = put_signed(p, value);
  while (*after != 0) *p++ = static_cast<unsigned char>(*after++);
  // A size above zero marks the slot as written for position_text.
  slot.size = static_cast<uint32_t>(p - slot.text);
  slot.value = value;
}

void PrinterStream::draw_segment(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // move_to takes the vertical coordinate first, so each point's order is swapped here.
  move_to(y1, x1);
  put_csi("{");
  move_to(y2, x2);
  put_csi(";1;;;}");
}

void PrinterStream::draw_box(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  move_to(y1, x1);
  put_csi("{");
  move_to(y2, x2);
  put_csi("}");
}

}  // namespace lips
