// The input of the job in progress: a buffered byte reader with push-back and the text-mode
// translation (CR LF read as LF, Ctrl-Z handling), or raw bytes for hex dumps.
#pragma once

#include <cstddef>
#include <memory>
#include <span>
#include <string_view>

namespace input {

class InputStream {
 public:
  static constexpr int END = -1;  // the end-of-input marker
  static constexpr std::size_t kBufferSize = 64 * 1024;
  static constexpr int kPushBackDepth = 4;

  enum class Mode {
    TEXT,  // CR LF as LF; a final Ctrl-Z of a disk file dropped, any other input ends at Ctrl-Z
    RAW,   // every byte as it is
  };

  InputStream();
  ~InputStream();
  InputStream(const InputStream&) = delete;
  InputStream& operator=(const InputStream&) = delete;

  // Opens a named file; false when it cannot be opened or is a directory.
  bool open_file(const char* path, Mode mode);
  // Reads a descriptor that stays open (standard input); a regular file counts as a disk file.
  void attach_fd(int fd, Mode mode);
  // Reads bytes held in memory, as a disk file when `regular`, else as a pipe.
  void attach_memory(std::string_view data, bool regular, Mode mode);
  // Closes a file opened by open_file; the stream then reads nothing.
  void close();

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
  bool memory_pending_ = false;
  bool raw_ = false;
  bool regular_ = false;
  bool at_end_ = true;
};

}  // namespace input
