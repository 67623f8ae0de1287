#include "lips/stream.h"

#include <algorithm>

namespace lips {

PrinterStream::PrinterStream(Sink& sink)
    : sink_(sink), buffer_(std::make_unique_for_overwrite<unsigned char[]>(kBufferSize)) {}

PrinterStream::~PrinterStream() { flush(); }

void PrinterStream::flush() {
  if (used_ > 0) sink_.write(buffer_.get(), used_);
  used_ = 0;
}

void PrinterStream::put_raw_slow(const char* data, std::size_t size) {
  while (size > 0) {
    if (used_ == kBufferSize) flush();
    const std::size_t n = std::min(size, kBufferSize - used_);
    std::memcpy(buffer_.get() + used_, data, n);
    used_ += n;
    data += n;
    size -= n;
  }
}

void PrinterStream::put_bytes(const unsigned char* data, std::size_t size) {
  const unsigned char* end = data + size;
  while (data < end) {
    const void* lf = std::memchr(data, '\n', static_cast<std::size_t>(end - data));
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

// Writes the decimal digits of `value` ending just before `end`; returns where they begin.
char* digits_before(char* end, uint32_t value) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  while (value >= 100) {
    end -= 2;
    std::memcpy(end, kPairs + 2 * (value % 100), 2);
    value /= 100;
  }
  if (value >= 10) {
    end -= 2;
    std::memcpy(end, kPairs + 2 * value, 2);
  } else {
    *--end = static_cast<char>('0' + value);
  }
  return end;
}

// Writes a signed decimal number ending just before `end`; returns where it begins.
char* signed_before(char* end, int32_t value) {
  const uint32_t magnitude =
      value < 0 ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  char* begin = digits_before(end, magnitude);
  if (value < 0) *--begin = '-';
  return begin;
}

}  // namespace

void PrinterStream::move_to(int32_t y, int32_t x) {
  if (x != last_x_) {
    char* const end = last_x_text_ + sizeof last_x_text_;
    char* begin = signed_before(end, x);
    *--begin = ';';
    last_x_size_ = static_cast<std::size_t>(end - begin);
    std::memmove(last_x_text_, begin, last_x_size_);
    last_x_ = x;
  }
  // position_text: CSI, two numbers of at most 11 characters each, ';' and 'f', formatted
  // from the end backwards.
  char position_text[32];
  char* end = position_text + sizeof position_text;
  *--end = 'f';
  end -= last_x_size_;
  std::memcpy(end, last_x_text_, last_x_size_);
  char* begin = signed_before(end, y);
  *--begin = '[';
  *--begin = '\x1b';
  put_raw(begin, static_cast<std::size_t>(position_text + sizeof position_text - begin));
}

void PrinterStream::draw_segment(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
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
