// The copy floor: standard input to standard output one byte at a time through stdio, a line
// feed going out as CR LF. A text job that keeps up with this costs nothing beyond the copy.
#include <cstdio>

int main() {
  int c;
  while ((c = getc_unlocked(stdin)) != EOF) {
    if (c == '\n') putc_unlocked('\r', stdout);
    putc_unlocked(c, stdout);
  }
  return 0;
}
