/*
 * Buffers bytes for the printer and hands them to the sink in blocks of at most kBufferSize. Every
 * writer goes through put_raw, which flushes when the buffer is full, and the destructor flushes
 * what remains. Line-feed translation, CSI and DCS framing, cursor moves and two drawing commands
 * are built on top of it, the drawing commands from those moves.
 */
#include "printer/stream.h"

#include <algorithm>
#include <charconv>

namespace printer {

PrinterStream::PrinterStream(Sink& sink)
    : sink_(sink), buffer_(std::make_unique<unsigned char[]>(kBufferSize)) {}

PrinterStream::~PrinterStream() { flush(); }

// An empty buffer makes no write call.
void PrinterStream::flush() {
  if (used_ > 0) sink_.write(buffer_.get(), used_);
  used_ = 0;
}

void PrinterStream::put_raw(const char* data, std::size_t size) {
  while (size > 0) {
    if (used_ == kBufferSize) flush();
    const std::size_t n = std::min(size, kBufferSize - used_);
    std::memcpy(buffer_.get() + used_, data, n);
    used_ += n;
    data += n;
    size -= n;
  }
}

// Each LF becomes CR LF, so "a\nb" goes out as a, CR LF, b.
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

void PrinterStream::move_to(int32_t y, int32_t x) {
  // position_text: CSI, two numbers of at most 11 characters each, ';' and 'f'.
  char position_text[32] = {'\x1b', '['};
  // y gets 11 characters, enough for -2147483648. The longest command, 2 + 11 + 1 + 11 + 1 = 26
  // bytes, fits in 32.
  char* p = std::to_chars(position_text + 2, position_text + 13, y).ptr;
  *p++ = ';';
  p = std::to_chars(p, p + 11, x).ptr;
  *p++ = 'f';
  put_raw(position_text, static_cast<std::size_t>(p - position_text));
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

}  // namespace printer
