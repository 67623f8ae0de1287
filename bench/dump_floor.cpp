// The dump floor: a minimal byte-at-a-time hex dump through stdio, without printf. Each row is
// an 8-digit address, 16 hex cells and an ASCII column, as in the usual dump tools.
#include <cstdio>

namespace {

constexpr char kDigits[] = "0123456789abcdef";

void put_hex(unsigned c) {
  putc_unlocked(kDigits[c >> 4], stdout);
  putc_unlocked(kDigits[c & 15], stdout);
}

}  // namespace

int main() {
  unsigned long address = 0;
  unsigned char row[16];
  for (;;) {
    int n = 0;
    int c = 0;
    while (n < 16 && (c = getc_unlocked(stdin)) != EOF) row[n++] = static_cast<unsigned char>(c);
    if (n == 0) break;
    for (int shift = 24; shift >= 0; shift -= 8) put_hex((address >> shift) & 0xFF);
    putc_unlocked(':', stdout);
    putc_unlocked(' ', stdout);
    for (int k = 0; k < 16; ++k) {
      if (k < n) {
        put_hex(row[k]);
      } else {
        putc_unlocked(' ', stdout);
        putc_unlocked(' ', stdout);
      }
      putc_unlocked(' ', stdout);
    }
    putc_unlocked(' ', stdout);
    for (int k = 0; k < n; ++k)
      putc_unlocked(row[k] >= 0x20 && row[k] < 0x7F ? row[k] : '.', stdout);
    putc_unlocked('\n', stdout);
    address += 16;
    if (n < 16) break;
  }
  return 0;
}
