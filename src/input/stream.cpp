#include "input/stream.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace input {

// The buffers are filled before they are read, so they are left uninitialised.
InputStream::InputStream()
    : buffer_(std::make_unique_for_overwrite<unsigned char[]>(kLookAheadSize)) {}

InputStream::~InputStream() {
  close();
}

void InputStream::reset(Mode mode, bool regular) {
  begin_ = pos_ = end_ = buffer_.get();
  pushed_count_ = 0;
  raw_ = mode == Mode::RAW;
  regular_ = regular;
  at_end_ = false;
  failed_ = false;
  error_ = 0;
  end_pending_ = false;
  error_pending_ = false;
  memory_input_ = false;
  converter_.reset();
}

bool InputStream::open_file(const char* path, Mode mode) {
  close();
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    error_ = errno;
    return false;
  }
  struct stat info;
  const bool known = ::fstat(fd, &info) == 0;
  if (!known || S_ISDIR(info.st_mode)) {
    error_ = known ? EISDIR : errno;
    ::close(fd);
    return false;
  }
  fd_ = fd;
  owns_fd_ = true;
  reset(mode, !::isatty(fd));
  return true;
}

void InputStream::attach_fd(int fd, Mode mode) {
  close();
  struct stat info;
  const bool known = ::fstat(fd, &info) == 0;
  // A directory reads as an empty input rather than failing its first read.
  fd_ = known && S_ISDIR(info.st_mode) ? -1 : fd;
  owns_fd_ = false;
  reset(mode, !::isatty(fd));
}

void InputStream::attach_memory(std::string_view data, bool regular, Mode mode) {
  close();
  reset(mode, regular);
  memory_ = data;
  memory_read_ = 0;
  memory_fail_at_ = std::string_view::npos;
  memory_input_ = true;
}

void InputStream::close() {
  if (owns_fd_) ::close(fd_);
  fd_ = -1;
  owns_fd_ = false;
  memory_input_ = false;
  begin_ = pos_ = end_ = buffer_.get();
  pushed_count_ = 0;
  at_end_ = true;
  converter_.reset();
}

// Memory input is read in place, a block at a time.
bool InputStream::refill_memory() {
  const std::size_t readable = std::min(memory_.size(), memory_fail_at_);
  if (memory_read_ == readable) {
    failed_ = readable < memory_.size();
    if (failed_) error_ = EIO;
    return false;
  }
  const std::size_t size = std::min(readable - memory_read_, kBufferSize);
  begin_ = pos_ = reinterpret_cast<const unsigned char*>(memory_.data()) + memory_read_;
  end_ = pos_ + size;
  memory_read_ += size;
  return true;
}

std::span<const unsigned char> InputStream::look_ahead(std::size_t size) {
  const bool at_start = pushed_count_ == 0 && pos_ == begin_ && !at_end_ &&
                        (memory_input_ ? memory_read_ == 0 : begin_ == buffer_.get());
  size = std::min(size + 1, kLookAheadSize);
  if (at_start && memory_input_) {
    // Memory is read in place: the first block is made as long as asked.
    const std::size_t readable = std::min(memory_.size(), memory_fail_at_);
    const std::size_t taken = std::min(readable, size);
    begin_ = pos_ = reinterpret_cast<const unsigned char*>(memory_.data());
    end_ = pos_ + taken;
    memory_read_ = taken;
    end_pending_ = taken == memory_.size();
  } else if (at_start && fd_ >= 0 && !(stop_ && stop_())) {
    unsigned char* const start = buffer_.get();
    auto filled = static_cast<std::size_t>(end_ - start);
    while (filled < size && !end_pending_) {
      const ssize_t n = ::read(fd_, start + filled, kLookAheadSize - filled);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        end_pending_ = true;
        error_pending_ = n < 0;
        if (n < 0) error_ = errno;
        break;
      }
      filled += static_cast<std::size_t>(n);
    }
    begin_ = pos_ = start;
    end_ = start + filled;
  }
  return {pos_, end_};
}

// The next block of the input as it is read: false at its end, on a read error or a stop.
bool InputStream::read_block() {
  if (end_pending_) {
    // Reading ahead already met the end or a read error.
    failed_ = error_pending_ || (memory_input_ && memory_read_ < memory_.size());
    if (failed_ && error_ == 0) error_ = EIO;
    return false;
  }
  if (stop_ && stop_()) return false;  // stopped from outside: not a read error
  if (memory_input_) return refill_memory();
  if (fd_ < 0) return false;
  ssize_t n;
  do {
    n = ::read(fd_, buffer_.get(), kBufferSize);
  } while (n < 0 && errno == EINTR);
  if (n > 0) {
    begin_ = pos_ = buffer_.get();
    end_ = pos_ + n;
    return true;
  }
  failed_ = n < 0;
  if (failed_) error_ = errno;
  return false;
}

void InputStream::convert_with(std::unique_ptr<Converter> converter) {
  const std::size_t size = converter->output_bound(kBufferSize);
  if (size > converted_size_) {
    converted_ = std::make_unique_for_overwrite<unsigned char[]>(size);
    converted_size_ = size;
  }
  converter_ = std::move(converter);
  raw_pos_ = pos_;
  raw_end_ = end_;
  raw_ended_ = false;
  begin_ = pos_ = end_ = converted_.get();
}

// The next converted block: raw bytes are taken a buffer's worth at a time, so that the
// converted bytes fit. A character cut at the end of the raw bytes waits in the converter.
bool InputStream::convert_block() {
  const std::span<char> out(reinterpret_cast<char*>(converted_.get()),
                            converter_->output_bound(kBufferSize));
  std::size_t size = 0;
  while (size == 0) {
    if (raw_pos_ == raw_end_) {
      if (raw_ended_) return false;
      if (!read_block()) {
        raw_ended_ = true;
        size = converter_->convert({}, true, out);
        break;
      }
      raw_pos_ = begin_;
      raw_end_ = end_;
    }
    const std::size_t taken = std::min(static_cast<std::size_t>(raw_end_ - raw_pos_), kBufferSize);
    size = converter_->convert({reinterpret_cast<const char*>(raw_pos_), taken}, false, out);
    raw_pos_ += taken;
  }
  begin_ = pos_ = converted_.get();
  end_ = pos_ + size;
  return size > 0;
}

bool InputStream::refill() {
  if (at_end_) return false;
  if (converter_ ? convert_block() : read_block()) return true;
  // The end of the input, a read error or a stop: no more bytes come.
  at_end_ = true;
  begin_ = pos_ = end_ = buffer_.get();
  return false;
}

int InputStream::get_slow() {
  if (pos_ == end_ && !refill()) return END;
  const unsigned char c = *pos_++;
  if (raw_) return c;
  if (c == kCR) {
    // CR LF is read as LF, also when the pair straddles two reads.
    if (pos_ == end_) refill();
    if (pos_ < end_ && *pos_ == kLF) {
      ++pos_;
      return kLF;
    }
    return kCR;
  }
  if (c == kCtrlZ) {
    if (!regular_) {
      // At a keyboard the first Ctrl-Z ends the input.
      at_end_ = true;
      begin_ = pos_ = end_ = buffer_.get();
      return END;
    }
    // A Ctrl-Z that is the last byte of a disk file is not delivered.
    if (pos_ == end_ && !refill()) return END;
  }
  return c;
}

}  // namespace input
