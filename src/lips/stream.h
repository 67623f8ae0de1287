// The printer stream: the one path by which bytes reach the printer, and the LIPS command
// builders. Output is buffered in memory and handed to the sink in large blocks.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <string_view>

#include "lips/sink.h"

namespace lips {

// Control codes of the printer language.
inline constexpr unsigned char ESC = 0x1B;
inline constexpr unsigned char SI = 0x0F;
inline constexpr unsigned char SO = 0x0E;
inline constexpr unsigned char FF = 0x0C;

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
  void put_bytes(const unsigned char* data, std::size_t size);
  void put_string(std::string_view text) {
    put_bytes(reinterpret_cast<const unsigned char*>(text.data()), text.size());
  }

  void put_csi(std::string_view text);  // CSI text
  void put_dcs(std::string_view text);  // DCS text ST
  void invoke_g0() { put_byte(SI); }
  void invoke_g1() { put_byte(SO); }
  void invoke_g2() { put_raw("\x1bn", 2); }

  // CSI "y;xf": an absolute position, vertical first, in 0.01 mm.
  void move_to(int32_t y, int32_t x);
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

  Sink& sink_;
  std::unique_ptr<unsigned char[]> buffer_;
  std::size_t used_ = 0;
  // The text ";X" of the last horizontal position moved to: lines of a page share it.
  int32_t last_x_ = 0;
  char last_x_text_[12] = {';', '0'};
  std::size_t last_x_size_ = 2;
};

}  // namespace lips
