#!/usr/bin/env python3
"""Random cases for tests/same-bytes.

    same_bytes_gen.py SCRATCH FIRST LAST SEED

writes runs FIRST..LAST into SCRATCH:

    SCRATCH/cases/N/      the run's working directory and its input files
    SCRATCH/meta/N.args   the command line after the program name, each argument ended by NUL
    SCRATCH/meta/N.how    "STDIN PROGRAMS STDOUT": pipe|file|null, old/new program names, file|full
    SCRATCH/meta/N.stdin  the bytes given on standard input (pipe and file only)

Each run draws from its own generator seeded by SEED and N, so run N is the same whatever the
count, and the same on every machine for a given seed. Only the standard library is used.

With SAME_BYTES_OPTIONS=whole in the environment, only option forms that read alike whether
the rest of an argument is ignored or read as more options are drawn: no digits or letters
glued after an option's value, no unknown -k letter, no -x, no "-" or "--", no file named in
UTF-8, and no Ctrl-Z through a pipe; and -e only as -e30000, since a page range that ends before
the input ends the reading (and the count of geta marks with it).

With SAME_BYTES_HIGH=kana in the environment, every 8-bit byte of the inputs, arguments and
file names that is not A1-DF becomes one that is: A1-DF are half-width kana, or pairs of them
EUC kanji, in every code alike, so the runs leave out the 8-bit bytes that open no character.
"""

import bisect
import os
import random
import sys

PRINTABLE = bytes(range(0x20, 0x7F))
WORDCHARS = b"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_"
SJIS_LEADS = bytes(list(range(0x81, 0xA0)) + list(range(0xE0, 0xFD)))
SJIS_TRAILS = bytes(list(range(0x40, 0x7F)) + list(range(0x80, 0xFD)))
HALF_KANA = bytes(range(0xA1, 0xE0))
EUC_BYTES = bytes(range(0xA1, 0xFF))
JIS_BYTES = bytes(range(0x21, 0x7F))


# ---------------------------------------------------------------- input text pieces

def eol(r):
    return r.choices([b"\n", b"\r\n", b"\r", b""], [70, 20, 6, 4])[0]


class Pool:
    """A long text made of tokens; runs of it are cut out at token starts and ends.

    Cutting prepared text is much faster than drawing every character, and the pools are drawn
    once from the seed, so they do not change the property that run N depends only on SEED and N.
    """

    def __init__(self, r, make_token, size=1 << 16):
        text, starts = bytearray(), []
        while len(text) < size:
            starts.append(len(text))
            text += make_token(r)
        self.text, self.starts = bytes(text), starts

    def run(self, r, n):
        i = self.starts[r.randrange(len(self.starts))]
        if i + n > len(self.text):
            i = 0
        j = bisect.bisect_left(self.starts, i + n)
        end = self.starts[j] if j < len(self.starts) else len(self.text)
        return self.text[i:end]


def word_token(r):
    return bytes(r.choices(WORDCHARS, k=r.randint(1, 10))) + r.choice(
        [b" ", b" ", b"  ", b"\t", b", ", b". "])


def sjis_token(r):
    k = r.random()
    if k < 0.6:
        return bytes([r.choice(SJIS_LEADS), r.choice(SJIS_TRAILS)])
    if k < 0.75:
        return bytes([r.choice(HALF_KANA)])
    return word_token(r)


def euc_token(r):
    k = r.random()
    if k < 0.6:
        return bytes([r.choice(EUC_BYTES), r.choice(EUC_BYTES)])
    if k < 0.7:
        return bytes([0x8E, r.choice(HALF_KANA)])
    if k < 0.73:
        return bytes([0x8F, r.choice(EUC_BYTES), r.choice(EUC_BYTES)])
    return word_token(r)


def jis_token(r):
    out = bytearray(word_token(r) * r.randint(0, 2))
    out += r.choice([b"\x1b$B", b"\x1b$B", b"\x1b$@", b"\x1b$(D"])
    out += bytes(r.choices(JIS_BYTES, k=2 * r.randint(0, 12)))
    if r.random() < 0.03:
        out.append(r.choice(JIS_BYTES))            # an odd byte inside the kanji run
    if r.random() < 0.9:                            # sometimes never shifted back
        out += r.choice([b"\x1b(B", b"\x1b(B", b"\x1b(J", b"\x1b(I"])
    return bytes(out)


POOLS = {}


def make_pools(seed):
    r = random.Random(f"same-bytes-pools:{seed}")
    POOLS["ascii"] = Pool(r, lambda r: bytes([r.choice(PRINTABLE)]))
    POOLS["words"] = Pool(r, word_token)
    POOLS["sjis"] = Pool(r, sjis_token)
    POOLS["euc"] = Pool(r, euc_token)
    POOLS["jis"] = Pool(r, jis_token)


def ascii_run(r, n):
    return POOLS["ascii"].run(r, n)


def words(r, n):
    return POOLS["words"].run(r, n)


def sjis_run(r, n):
    return POOLS["sjis"].run(r, n)


def euc_run(r, n):
    return POOLS["euc"].run(r, n)


def jis_run(r, n):
    return POOLS["jis"].run(r, n)


def escape_seq(r):
    return r.choice([b"\x1b[1m", b"\x1b[0;31m", b"\x1b[2J", b"\x1bK", b"\x1b", b"\x1b$",
                     b"\x1b(", b"\x1b$B", b"\x1b(B", b"\x1b%@", b"\x1bP0J\x1b\\", b"\x1b\x1b"])


def lone_lead(r):
    return r.choice([bytes([r.choice(SJIS_LEADS)]), bytes([r.choice(EUC_BYTES)]), b"\x8e",
                     b"\x8f", b"\x1b", b"\x1b$"])


def piece(r, kind):
    if kind == "ascii":
        return ascii_run(r, r.randint(0, 100)) + eol(r)
    if kind == "words":
        return words(r, r.randint(0, 90)) + eol(r)
    if kind == "tabs":
        return b"".join(r.choice([b"\t", b"\t\t", words(r, r.randint(1, 9))])
                        for _ in range(r.randint(1, 12))) + eol(r)
    if kind == "bs":
        return b"".join(r.choice([b"\b", b"\b\b", b"_\b", words(r, r.randint(1, 6)),
                                  bytes([r.choice(SJIS_LEADS), r.choice(SJIS_TRAILS)]) + b"\b\b"])
                        for _ in range(r.randint(1, 8))) + eol(r)
    if kind == "ff":
        return r.choice([b"\f", b"\f\n", b"\n\f", words(r, r.randint(1, 20)) + b"\f", b"\f\f"])
    if kind == "cr":
        return words(r, r.randint(0, 30)) + b"\r" + words(r, r.randint(0, 30)) + eol(r)
    if kind == "crlf":
        return words(r, r.randint(0, 80)) + b"\r\n"
    if kind == "ctrlz":
        return r.choice([b"\x1a", words(r, r.randint(1, 20)) + b"\x1a" + words(r, 10), b"\x1a\n"])
    if kind == "esc":
        return words(r, r.randint(0, 20)) + escape_seq(r) + words(r, r.randint(0, 20)) + eol(r)
    if kind == "jis":
        return jis_run(r, r.randint(1, 80)) + eol(r)
    if kind == "sjis":
        return sjis_run(r, r.randint(1, 90)) + eol(r)
    if kind == "euc":
        return euc_run(r, r.randint(1, 90)) + eol(r)
    if kind == "long":
        n = r.randint(401, 2500)
        body = r.choice([words, ascii_run, sjis_run, euc_run, jis_run])(r, n)
        return body + eol(r)
    if kind == "many":
        lines = []
        for _ in range(r.randint(40, 400)):
            lines.append(r.choice([b"", words(r, r.randint(0, 40)), sjis_run(r, r.randint(0, 30))]))
        return r.choice([b"\n", b"\r\n"]).join(lines) + b"\n"
    if kind == "binary":
        return r.randbytes(r.randint(1, 3000))
    if kind == "nul":
        return b"\x00" * r.randint(1, 4) + words(r, r.randint(0, 10)) + eol(r)
    if kind == "ctrl":
        return bytes(r.choices(list(range(0, 0x20)) + [0x7F, 0x80, 0xA0, 0xFD, 0xFE, 0xFF],
                               k=r.randint(1, 12))) + eol(r)
    if kind == "lone":
        return words(r, r.randint(0, 30)) + lone_lead(r) + eol(r)
    raise ValueError(kind)


KINDS = ["ascii", "words", "tabs", "bs", "ff", "cr", "crlf", "ctrlz", "esc", "jis", "sjis",
         "euc", "long", "many", "binary", "nul", "ctrl", "lone"]

# Each input leans towards one kind of text; every kind keeps some weight in every profile.
PROFILES = {
    "plain":  {"words": 40, "ascii": 20, "tabs": 15, "ff": 3, "crlf": 5, "many": 3, "long": 3},
    "sjis":   {"sjis": 45, "words": 15, "tabs": 5, "ff": 3, "many": 3, "long": 3, "lone": 3},
    "euc":    {"euc": 45, "words": 15, "tabs": 5, "ff": 3, "long": 3, "lone": 3},
    "jis":    {"jis": 45, "words": 15, "esc": 5, "ff": 3, "long": 3},
    "binary": {"binary": 40, "nul": 10, "ctrl": 10, "words": 5},
    "mixed":  {k: 6 for k in KINDS},
}


def make_input(r, size):
    if size == 0:
        return b""
    profile = PROFILES[r.choice(list(PROFILES))]
    weights = [profile.get(k, 1) for k in KINDS]
    out = bytearray()
    while len(out) < size:
        out += piece(r, r.choices(KINDS, weights)[0])
    del out[size:]                                  # may cut a character or an escape in two
    tail = r.random()
    if tail < 0.12:
        out += b"\x1a"
    elif tail < 0.20:
        out += lone_lead(r)
    elif tail < 0.24:
        out += b"\x1a" + words(r, 20)
    elif tail < 0.30:
        out += b"\f"
    return bytes(out)


def input_size(r):
    k = r.random()
    if k < 0.08:
        return 0
    if k < 0.33:
        return r.randint(1, 1000)
    if k < 0.75:
        return r.randint(1000, 8000)
    return r.randint(8000, 40000)


# ---------------------------------------------------------------- command lines

def title(r):
    k = r.randint(0, 9)
    if k <= 2:
        return words(r, r.randint(1, 40))
    if k == 3:
        return sjis_run(r, r.randint(1, 30))
    if k == 4:
        return b"\x1b$B" + bytes(r.choices(JIS_BYTES, k=2 * r.randint(1, 8))) + b"\x1b(B" + words(r, 5)
    if k == 5:
        return euc_run(r, r.randint(1, 30))
    if k == 6:                                      # control and high bytes (no NUL in argv)
        return bytes(r.choices(list(range(1, 0x20)) + [0x7F, 0x80, 0xFF] + list(WORDCHARS),
                               k=r.randint(1, 30)))
    if k == 7:
        return words(r, r.randint(150, 400))
    if k == 8:
        return r.choice([b"", b" ", b"-n", b"-x", b"%s%n", b"a\\b"])
    return r.randbytes(r.randint(1, 20)).replace(b"\x00", b"\x01")


def number(r, lo, hi, typical):
    k = r.random()
    if k < 0.75:
        return str(r.randint(*typical)).encode()
    if k < 0.93:
        return str(r.choice([lo, hi, lo - 1, hi + 1])).encode()
    odd = [b"", b"00", b"007", b"+2", b"-1", b"1x", b"65536", b"4294967297",
           b"99999999999999999999", b" 3"]
    if WHOLE:
        odd.remove(b"1x")
    return r.choice(odd)


def option(r):
    """One option as a list of arguments."""
    k = r.randint(0, 99)
    if k < 8:
        return [b"-a" + r.choice([b"0", b"1", b"2", b"3"])]
    if k < 14:
        return [b"-b" + r.choice([b"1", b"2", b"3"])]
    if k < 21:
        return [b"-d" + r.choice([b"2", b"3"])]
    if k < 29:
        return [b"-f" + r.choice([b"l", b"m", b"s"])]
    if k < 38:
        return [b"-k" + r.choice([b"j", b"s", b"e"])]
    if k < 44:
        return [b"-n"]
    if k < 50:
        return [b"-i" + number(r, 1, 32, (1, 32))]
    if k < 57:
        return [b"-s" + number(r, 1, 30000, (1, 4))]
    if k < 64:
        return [b"-e30000" if WHOLE else b"-e" + number(r, 1, 30000, (1, 6))]
    if k < 69:
        return [b"-c" + number(r, 1, 255, (1, 3))]
    if k < 80:
        return [b"-t", title(r)]
    if k < 86:
        return [b"-3"]
    if k < 87:
        return [r.choice([b"-h", b"-H", b"-?"])]
    if k < 90 and not WHOLE:                        # -k with a letter it does not know
        return [b"-k" + bytes([r.choice(b"abcdfghiklmnopqrtuvwxyzJSE0")])]
    # unknown, malformed or glued options
    alike = [b"-z", b"-a4", b"-a", b"-b0", b"-b4", b"-b", b"-d", b"-d1", b"-d4",
             b"-f", b"-fx", b"-nn", b"-t" + words(r, 6), b"-\x93\xfa", b"-\x1b$B"]
    glued = [b"-x", b"-X", b"-k", b"-n5", b"-3x", b"-ks3", b"-a0n", b"-", b"--"]
    return [r.choice(alike if WHOLE else alike + glued)]


NAMES = [b"a.txt", b"b.c", b"notes", b"with space.txt", b"sub/c.txt", b"sub/deep/d.txt",
         b"\x93\xfa\x96\x7b.txt",                   # Shift-JIS
         b"\xc6\xfc\xcb\xdc.txt",                   # EUC
         "日本語.txt".encode(),                      # UTF-8
         b"sub/\x8a\xbf\x8e\x9a",                   # Shift-JIS under a directory
         b"L" * 120 + b".txt"]


def file_name(r, present):
    k = r.random()
    if k < 0.80 and present:
        return r.choice(present)
    if k < 0.87:
        return r.choice([b"missing.txt", b"sub/missing", b"/nonexistent/file", b"\x82\xa0.txt"])
    if k < 0.93:
        return r.choice([b"sub", b"sub/", b".", b"sub/deep"])
    return r.choice([b"", b"/dev/null", b"/dev/stdin", b"./a.txt", b"sub/../a.txt"])


def make_run(r, case_dir):
    os.makedirs(os.path.join(case_dir, b"sub", b"deep"))
    present = r.sample(NAMES, r.randint(1, 3))
    big = r.choice(present) if r.random() < 0.015 else None
    for name in present:
        size = r.randint(120000, 160000) if name is big else input_size(r)
        with open(os.path.join(case_dir, name), "wb") as f:
            f.write(make_input(r, size))
    options = []
    for _ in range(r.choices(range(7), [14, 22, 22, 16, 12, 8, 6])[0]):
        options += [option(r)]
    files = [[file_name(r, present)] for _ in range(r.choices(range(4), [30, 45, 15, 10])[0])]
    # Options keep the order they were drawn in; where the file names fall among them is random.
    slots = [True] * len(files) + [False] * len(options)
    r.shuffle(slots)
    fi, oi = iter(files), iter(options)
    args = [a for is_file in slots for a in next(fi if is_file else oi)]
    if r.random() < 0.04:
        args.append(b"-t")                          # -t with nothing after it
    if b"a.txt" not in present and {b"./a.txt", b"sub/../a.txt"} & set(args):
        with open(os.path.join(case_dir, b"a.txt"), "wb") as f:
            f.write(make_input(r, input_size(r)))

    if not files:
        stdin = r.choices(["pipe", "file", "null"], [50, 42, 8])[0]
    else:
        stdin = r.choices(["pipe", "file", "null"], [15, 15, 70])[0]
    stdin_bytes = None
    if stdin != "null":
        size = r.randint(120000, 160000) if r.random() < 0.01 else input_size(r)
        stdin_bytes = make_input(r, size)
        if WHOLE and stdin == "pipe":
            stdin_bytes = stdin_bytes.replace(b"\x1a", b"")
    programs = r.choices(["folioset", "folioset.silent", "folioset,folioset.silent"],
                         [40, 35, 25])[0]
    stdout = "full" if r.random() < 0.03 else "file"
    return args, stdin, stdin_bytes, programs, stdout


WHOLE = os.environ.get("SAME_BYTES_OPTIONS") == "whole"


def not_utf8(arg):
    """An argument that reads as UTF-8 with an 8-bit byte, made one that does not."""
    if any(b >= 0x80 for b in arg):
        try:
            arg.decode("utf-8")
            return arg + b"\xff"
        except UnicodeDecodeError:
            pass
    return arg


def kana_only(data):
    return bytes(b if b < 0x80 or 0xA1 <= b <= 0xDF else 0xA1 + b % 0x3F for b in data)


def main():
    scratch, first, last, seed = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
    high = kana_only if os.environ.get("SAME_BYTES_HIGH") == "kana" else (lambda data: data)
    global make_input
    plain_input = make_input
    make_input = lambda r, size: high(plain_input(r, size))
    if WHOLE:
        NAMES.remove("日本語.txt".encode())
    NAMES[:] = [high(name) for name in NAMES]
    make_pools(seed)
    meta = os.path.join(scratch, "meta")
    os.makedirs(meta, exist_ok=True)
    for n in range(first, last + 1):
        r = random.Random(f"same-bytes:{seed}:{n}")
        args, stdin, stdin_bytes, programs, stdout = make_run(
            r, os.path.join(scratch, "cases", str(n)).encode())
        with open(os.path.join(meta, f"{n}.args"), "wb") as f:
            f.write(b"".join((not_utf8(high(a)) if WHOLE else high(a)) + b"\0" for a in args))
        with open(os.path.join(meta, f"{n}.how"), "w") as f:
            f.write(f"{stdin} {programs} {stdout}\n")
        if stdin_bytes is not None:
            with open(os.path.join(meta, f"{n}.stdin"), "wb") as f:
                f.write(stdin_bytes)


if __name__ == "__main__":
    main()
