#include "input/stream.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace input {

InputStream::InputStream() : buffer_(std::make_unique<unsigned char[]>(kBufferSize)) {}

InputStream::~InputStream() { close(); }

void InputStream::reset(Mode mode, bool regular) {
  begin_ = pos_ = end_ = buffer_.get();
  pushed_count_ = 0;
  raw_ = mode == Mode::RAW;
  regular_ = regular;
  at_end_ = false;
  memory_pending_ = false;
}

bool InputStream::open_file(const char* path, Mode mode) {
  close();
  const int fd = ::open(path, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  struct stat info;
  if (::fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
    ::close(fd);
    return false;
  }
  fd_ = fd;
  owns_fd_ = true;
  reset(mode, S_ISREG(info.st_mode));
  return true;
}

void InputStream::attach_fd(int fd, Mode mode) {
  close();
  struct stat info;
  const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
  fd_ = fd;
  owns_fd_ = false;
  reset(mode, regular);
}

void InputStream::attach_memory(std::string_view data, bool regular, Mode mode) {
  close();
  reset(mode, regular);
  memory_ = data;
  memory_pending_ = true;
}

void InputStream::close() {
  if (owns_fd_) ::close(fd_);
  fd_ = -1;
  owns_fd_ = false;
  memory_pending_ = false;
  begin_ = pos_ = end_ = buffer_.get();
  pushed_count_ = 0;
  at_end_ = true;
}

bool InputStream::refill() {
  if (at_end_) return false;
  if (memory_pending_) {
    // Memory input is read in place, in one piece.
    memory_pending_ = false;
    begin_ = pos_ = reinterpret_cast<const unsigned char*>(memory_.data());
    end_ = pos_ + memory_.size();
    if (pos_ < end_) return true;
  } else if (fd_ >= 0) {
    ssize_t n;
    do {
      n = ::read(fd_, buffer_.get(), kBufferSize);
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
      begin_ = pos_ = buffer_.get();
      end_ = pos_ + n;
      return true;
    }
  }
  // The end of the input, or a read error, which ends it the same way.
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
      // On a pipe or device the first Ctrl-Z ends the input.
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
