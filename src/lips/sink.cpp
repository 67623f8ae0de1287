/*
 * Appends bytes to the string when one was given, otherwise writes them to the descriptor,
 * retrying partial writes and EINTR until all bytes are written or a write fails.
 */
#include "lips/sink.h"

#include <unistd.h>

#include <cerrno>

namespace lips {

void Sink::write(const void* data, std::size_t size) {
  if (text_ != nullptr) {
    text_->append(static_cast<const char*>(data), size);
    return;
  }
  if (failed_) return;
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    const ssize_t n = ::write(fd_, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      failed_ = true;
      return;
    }
    p += n;
    size -= static_cast<std::size_t>(n);
  }
}

}  // namespace lips
