// The memchr floor: standard input to standard output a block at a time, each line feed going
// out as CR LF; memchr finds the next line feed and memcpy copies the run before it. A text job
// that keeps up with this does no more work per byte than the fastest plain copy.
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstring>

namespace {

constexpr std::size_t kBlock = 64 * 1024;

unsigned char in[kBlock];
unsigned char out[2 * kBlock];  // every byte a line feed at worst: twice the block

bool write_all(const unsigned char* p, std::size_t size) {
  while (size > 0) {
    const ssize_t n = ::write(1, p, size);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    p += n;
    size -= static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

int main() {
  for (;;) {
    ssize_t got = ::read(0, in, kBlock);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return got < 0 ? 1 : 0;
    const unsigned char* p = in;
    const unsigned char* const end = in + got;
    unsigned char* o = out;
    while (p < end) {
      const void* lf = std::memchr(p, '\n', static_cast<std::size_t>(end - p));
      const unsigned char* stop = lf != nullptr ? static_cast<const unsigned char*>(lf) : end;
      std::memcpy(o, p, static_cast<std::size_t>(stop - p));
      o += stop - p;
      if (stop == end) break;
      *o++ = '\r';
      *o++ = '\n';
      p = stop + 1;
    }
    if (!write_all(out, static_cast<std::size_t>(o - out))) return 1;
  }
}
