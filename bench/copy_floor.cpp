// The byte-at-a-time copy floor: standard input to standard output one byte at a time through
// stdio, a line feed going out as CR LF: the plainest loop that does a text job's copying.
#include <cstdio>

int main() {
  int c;
  while ((c = getc_unlocked(stdin)) != EOF) {
    if (c == '\n') putc_unlocked('\r', stdout);
    putc_unlocked(c, stdout);
  }
  return 0;
}
