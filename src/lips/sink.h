// Where bytes finally go: a file descriptor in the programs, a string in tests.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lips {

class Sink {
 public:
  static Sink to_fd(int fd) { return Sink(fd, nullptr); }
  static Sink to_string(std::string& text) { return Sink(-1, &text); }

  // Writes all bytes; a failure is remembered, later writes are dropped.
  void write(const void* data, std::size_t size);
  void write(std::string_view text) { write(text.data(), text.size()); }

  bool failed() const { return failed_; }

 private:
  Sink(int fd, std::string* text) : fd_(fd), text_(text) {}

  int fd_;
  std::string* text_;
  bool failed_ = false;
};

}  // namespace lips
