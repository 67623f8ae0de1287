// The input of the job in progress: a buffered byte reader with push-back and the text-mode
// translation (CR LF read as LF, Ctrl-Z handling), or raw bytes for hex dumps; an input can be
// read through a converter to the code the printer reads. A read error ends the input as its end
// does, and is remembered.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>
#include <utility>

#include "input/converter.h"

namespace input {

class InputStream {
 public:
  static constexpr int END = -1;  // the end-of-input marker
  static constexpr std::size_t kBufferSize = 64 * 1024;
  // The most that look_ahead buffers.
  static constexpr std::size_t kLookAheadSize = 2 * kBufferSize + 64;
  static constexpr int kPushBackDepth = 4;

  enum class Mode {
    TEXT,  // CR LF as LF; a final Ctrl-Z of a disk file dropped, any other input ends at Ctrl-Z
    RAW,   // every byte as it is
  };

  InputStream();
  ~InputStream();
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;

  // Opens a named file; false when it cannot be opened or is a directory (error() says why).
  bool open_file(const char* path, Mode mode);
  // Reads a descriptor that stays open (standard input). A terminal is read as a keyboard, where
  // the first Ctrl-Z ends the input; anything else (a disk file, a pipe, a socket) as a file.
  void attach_fd(int fd, Mode mode);
  // Reads bytes held in memory, as a file when `regular`, else as a keyboard. They are read in
  // blocks of kBufferSize, as a file is.
  void attach_memory(std::string_view data, bool regular, Mode mode);
  // For tests: the memory input attached last fails to read once `count` of its bytes have been
  // read, as a device with a bad block would. No failure when the data ends first.
  void fail_memory_read_after(std::size_t count) { memory_fail_at_ = count; }
  // Closes a file opened by open_file; the stream then reads nothing.
  void close();

  // Whether the input ended on a read error; cleared when another input is opened or attached.
  bool failed() const { return failed_; }
  // The system's error number for the open or read that failed; 0 for none.
  int error() const { return error_; }
  // Asked before each block is read: once it returns true the input ends there, as at its end
  // and not as a failure, so that a job whose output is lost reads no further.
  void stop_reading_when(std::function<bool()> stop) { stop_ = std::move(stop); }

  // At the start of an input, before anything is taken: reads ahead until more than `size` raw
  // bytes are buffered (at most kLookAheadSize) or the input ends, and returns the raw bytes
  // buffered. Nothing is lost: they are read as usual afterwards. Later calls return what is
  // buffered.
  std::span<const unsigned char> look_ahead(std::size_t size);
  // Whether the input ended (or failed) while reading ahead: no byte follows the buffered ones.
  bool ended_in_look_ahead() const { return end_pending_; }
  bool regular() const { return regular_; }

  // From here on the input is read through `converter`, block by block, the bytes looked ahead
  // at included. Call at the start, before anything is taken. The text-mode translation then
  // works on the converted bytes, which keep every ASCII byte as it is.
  void convert_with(std::unique_ptr<Converter> converter);
  // Geta marks the conversion wrote for characters with no form, so far.
  int64_t converted_geta_marks() const { return converter_ ? converter_->geta_marks() : 0; }

  // The next byte 0-255, or END. Once END has been met it is met again.
  int get() {
    if (pushed_count_ > 0) return pushed_[--pushed_count_];
    if (pos_ < end_) {
      const unsigned char c = *pos_;
      if (raw_ || (c != kCR && c != kCtrlZ)) {
        ++pos_;
        return c;
      }
    }
    return get_slow();
  }

  // Pushes a byte back; pushed bytes come back last-pushed first. END is ignored. The byte just
  // read from the buffer is pushed back by stepping back over it, so block readers go on.
  void unget(int c) {
    if (c == END) return;
    if (pushed_count_ == 0 && pos_ > begin_ && pos_[-1] == c) {
      --pos_;
    } else if (pushed_count_ < kPushBackDepth) {
      pushed_[pushed_count_++] = c;
    }
  }

  // Bytes already buffered that may be taken as they stand, for block-wise readers. Empty while
  // pushed-back bytes wait. In text mode the caller must stop at CR and Ctrl-Z and read those
  // through get().
  std::span<const unsigned char> buffered() const {
    if (pushed_count_ > 0) return {};
    return {pos_, end_};
  }
  void consume(std::size_t count) { pos_ += count; }
  bool raw() const { return raw_; }

 private:
  static constexpr unsigned char kCR = 0x0D;
  static constexpr unsigned char kLF = 0x0A;
  static constexpr unsigned char kCtrlZ = 0x1A;

  void reset(Mode mode, bool regular);
  bool refill_memory();
  bool read_block();
  bool convert_block();
  bool refill();
  int get_slow();

  std::unique_ptr<unsigned char[]> buffer_;
  const unsigned char* begin_ = nullptr;  // start of the block pos_ reads in
  const unsigned char* pos_ = nullptr;
  const unsigned char* end_ = nullptr;
  int pushed_[kPushBackDepth] = {};
  int pushed_count_ = 0;
  int fd_ = -1;
  bool owns_fd_ = false;
  std::string_view memory_;
  std::size_t memory_read_ = 0;                          // bytes of memory_ handed out so far
  std::size_t memory_fail_at_ = std::string_view::npos;  // bytes before a read error, for tests
  bool memory_input_ = false;
  std::function<bool()> stop_;
  bool failed_ = false;
  int error_ = 0;
  bool end_pending_ = false;    // reading ahead met the end: the next refill ends the input
  bool error_pending_ = false;  // reading ahead met a read error: so does the next refill
  bool raw_ = false;
  bool regular_ = false;
  bool at_end_ = true;

  // The conversion, while there is one: the raw bytes read and not yet converted, and the
  // converted block that begin_ to end_ then show.
  std::unique_ptr<Converter> converter_;
  std::unique_ptr<unsigned char[]> converted_;  // allocated on first use
  std::size_t converted_size_ = 0;              // bytes of converted_
  const unsigned char* raw_pos_ = nullptr;
  const unsigned char* raw_end_ = nullptr;
  bool raw_ended_ = false;  // the raw input ended: the converter has been told
};

}  // namespace input
