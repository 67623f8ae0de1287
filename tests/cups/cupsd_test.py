#!/usr/bin/env python3
"""Prints through a real cupsd of its own on 127.0.0.1 and checks what reaches the device.

The server runs from a private root with the built filter in its own copy of ServerBin. Every
job's output must equal folioset run with the matching options and the job's own date (in the
zone cupsd gives its filters), byte for byte. Exit status: 0 passed, 1 failed, 77 skipped (no root, or CUPS's programs are missing).

Usage: cupsd_test.py FOLIOSET_CUPS FOLIOSET PPD [FOLIOSET_VIEW]
"""
import os
import random
import re
import shutil
import signal
import socket
import subprocess
import sys
import tempfile
import threading
import time

SKIP = 77
JOB_SECONDS = 30  # the longest wait for one job, or for the server to start
# The zone cupsd gives its filters, by SetEnv in cups-files.conf, and its offset from UTC: every
# footer's date is the job's creation in this zone's local time.
ZONE = "JST-9"
ZONE_OFFSET = 9 * 3600


def skip(reason):
    print(f"SKIP: {reason}")
    sys.exit(SKIP)


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


class Listener:
    """A printer on a socket: keeps the bytes of each connection, in order."""

    def __init__(self):
        self.sock = socket.socket()
        self.sock.bind(("127.0.0.1", 0))
        self.sock.listen(4)
        self.sock.settimeout(0.5)
        self.port = self.sock.getsockname()[1]
        self.received = []
        self.stopping = False
        self.thread = threading.Thread(target=self._serve, daemon=True)
        self.thread.start()

    def _serve(self):
        while not self.stopping:
            try:
                conn, _ = self.sock.accept()
            except socket.timeout:
                continue
            except OSError:
                return
            data = bytearray()
            conn.settimeout(JOB_SECONDS)
            with conn:
                try:
                    while chunk := conn.recv(65536):
                        data += chunk
                except OSError:
                    pass
            self.received.append(bytes(data))

    def stop(self):
        self.stopping = True
        self.thread.join(timeout=5)
        self.sock.close()


class Cupsd:
    """cupsd in a private root on a free port, stopped by its process id."""

    def __init__(self, root, filter_bin):
        self.root = root
        self.port = free_port()
        self.server = f"127.0.0.1:{self.port}"
        for folder in ("etc", "spool", "spool/tmp", "cache", "state", "log", "out", "serverbin"):
            os.makedirs(os.path.join(root, folder), exist_ok=True)
        os.chmod(root, 0o755)
        for folder in ("spool", "spool/tmp", "cache", "state", "log", "out"):
            shutil.chown(os.path.join(root, folder), "lp", "lp")
        # ServerBin: the system's, with the built filter added to its filter folder.
        serverbin = os.path.join(root, "serverbin")
        for entry in os.listdir("/usr/lib/cups"):
            if entry != "filter":
                os.symlink(os.path.join("/usr/lib/cups", entry), os.path.join(serverbin, entry))
        os.makedirs(os.path.join(serverbin, "filter"))
        if os.path.isdir("/usr/lib/cups/filter"):
            for entry in os.listdir("/usr/lib/cups/filter"):
                os.symlink(os.path.join("/usr/lib/cups/filter", entry),
                           os.path.join(serverbin, "filter", entry))
        shutil.copy(filter_bin, os.path.join(serverbin, "filter", "folioset-cups"))
        os.chmod(os.path.join(serverbin, "filter", "folioset-cups"), 0o755)
        with open(os.path.join(root, "etc", "cupsd.conf"), "w") as f:
            f.write(f"""Listen {self.server}
LogLevel debug
WebInterface No
<Location />
  Order allow,deny
  Allow 127.0.0.1
</Location>
<Location /admin>
  Order allow,deny
  Allow 127.0.0.1
</Location>
DefaultAuthType None
<Policy default>
  <Limit All>
    AuthType None
    Order deny,allow
  </Limit>
</Policy>
""")
        with open(os.path.join(root, "etc", "cups-files.conf"), "w") as f:
            f.write(f"""FileDevice Yes
ServerRoot {root}/etc
RequestRoot {root}/spool
TempDir {root}/spool/tmp
CacheDir {root}/cache
StateDir {root}/state
ErrorLog {root}/log/error_log
AccessLog {root}/log/access_log
PageLog {root}/log/page_log
Printcap {root}/state/printcap
ServerBin {serverbin}
DataDir /usr/share/cups
User lp
Group lp
Sandboxing Relaxed
SetEnv TZ {ZONE}
""")
        self.env = dict(os.environ, CUPS_SERVER=self.server, LC_ALL="C")
        self.env.pop("SOURCE_DATE_EPOCH", None)
        self.env.pop("TZ", None)
        self.process = subprocess.Popen(
            ["cupsd", "-f", "-c", f"{root}/etc/cupsd.conf", "-s", f"{root}/etc/cups-files.conf"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.PIPE,
            env=self.env)
        deadline = time.monotonic() + JOB_SECONDS
        while True:
            if self.process.poll() is not None:
                raise RuntimeError("cupsd ended at its start: " + self.process.stderr.read().decode())
            if self.run(["lpstat", "-r"], check=False).stdout.startswith("scheduler is running"):
                break
            if time.monotonic() > deadline:
                raise RuntimeError("cupsd did not start within %d s" % JOB_SECONDS)
            time.sleep(0.1)

    def stop(self):
        if self.process.poll() is None:
            self.process.send_signal(signal.SIGTERM)
            try:
                self.process.wait(timeout=10)
            except subprocess.TimeoutExpired:
                self.process.kill()
                self.process.wait(timeout=10)

    def run(self, args, check=True, **kwargs):
        result = subprocess.run(args, env=self.env, capture_output=True, text=True,
                                timeout=JOB_SECONDS, **kwargs)
        if check and result.returncode != 0:
            raise RuntimeError(f"{args} gave {result.returncode}: {result.stdout}{result.stderr}")
        return result

    def log(self):
        with open(os.path.join(self.root, "log", "error_log"), errors="replace") as f:
            return f.read()

    def add_queue(self, name, uri, ppd, defaults=()):
        args = ["lpadmin", "-p", name, "-E", "-v", uri, "-P", ppd]
        for option in defaults:
            args += ["-o", option]
        self.run(args)

    def submit(self, queue, path, title, options=(), extra=()):
        args = ["lp", "-d", queue, "-t", title] + list(extra)
        for option in options:
            args += ["-o", option]
        result = self.run(args + ["--", path])
        match = re.search(r"request id is \S+-(\d+)", result.stdout)
        if not match:
            raise RuntimeError("lp gave no job id: " + result.stdout + result.stderr)
        return int(match.group(1))

    def job_state(self, job):
        """'completed', 'stopped', 'aborted', 'canceled', or None while the job goes on."""
        for state in ("completed",):
            listing = self.run(["lpstat", "-W", state, "-o"]).stdout
            if re.search(rf"-{job}\s", listing):
                return state
        log = self.log()
        match = re.findall(rf"\[Job {job}\] Job (stopped|aborted|canceled|completed)", log)
        return match[-1] if match else None

    def wait(self, job):
        deadline = time.monotonic() + JOB_SECONDS
        while time.monotonic() < deadline:
            state = self.job_state(job)
            if state:
                return state
            time.sleep(0.1)
        raise RuntimeError(f"job {job} did not end within {JOB_SECONDS} s")

    def page_lines(self, job):
        """The (N, C) of each "PAGE: N C" line of the job, in order."""
        return [(int(n), int(c))
                for n, c in re.findall(rf"\[Job {job}\] PAGE: (\d+) (\d+)$", self.log(), re.M)]

    def page_total(self, job):
        """The pages cupsd counted for the job in its page log, or None."""
        with open(os.path.join(self.root, "log", "page_log"), errors="replace") as f:
            match = re.search(rf"^\S+ \S+ {job} \[[^]]*\] total (\d+) ", f.read(), re.M)
        return int(match.group(1)) if match else None

    def created(self, job):
        """The job's time-at-creation, from the filter's options in the log."""
        match = re.search(rf"\[Job {job}\] argv\[5\]=\".*?time-at-creation=(\d+)", self.log())
        if not match:
            raise RuntimeError(f"no time-at-creation of job {job} in the log")
        return match.group(1)


JAPANESE = ("FolioSet through CUPS\n"
            "日本語のテキスト、漢字とかなとカナ。\n"
            "\tタブの後の行: ｶﾀｶﾅ (half-width)\n"
            "最後の行\n")


def make_inputs(folder):
    """The files the jobs print, by name."""
    files = {
        "ascii.txt": "".join(f"line {i}\twith a tab and some text\n" for i in range(1, 41)).encode(),
        "long.txt": "".join(f"long line {i}\n" for i in range(1, 601)).encode(),
        "sjis.txt": JAPANESE.encode("shift_jis"),
        "euc.txt": JAPANESE.encode("euc_jp"),
        "jis.txt": JAPANESE.replace("ｶﾀｶﾅ", "カタカナ").encode("iso2022_jp"),
        "utf8.txt": JAPANESE.encode("utf-8"),
        "data.bin": random.Random(14).randbytes(3000),
        "escapes.txt": b"\x1b[1mbold\x1b[0m and \x1b[31mred\x1b[0m\n\x1b]0;title\x07plain\n",
    }
    for name, data in files.items():
        with open(os.path.join(folder, name), "wb") as f:
            f.write(data)
    return files


# Jobs through a queue whose device is a file: the lp options, other lp arguments, and the
# folioset options that must give the same bytes. A job's title is "Title" unless given.
FILE_JOBS = [
    ("defaults", "ascii.txt", [], [], ["-ka"]),
    ("landscape as lp says it", "ascii.txt", ["landscape"], [], ["-ka"]),
    ("portrait as lp says it", "ascii.txt", ["portrait"], [], ["-ka", "-a0"]),
    # lp sends its options sorted by name: orientation-requested comes after landscape.
    ("landscape and orientation-requested=3", "ascii.txt",
     ["orientation-requested=3", "landscape"], [], ["-ka", "-a0"]),
    ("Shift-JIS, three pages, small font", "sjis.txt",
     ["FolioCode=Shift-JIS", "FolioPagesPerSheet=3", "FolioFont=Small"], [], ["-a3", "-fs", "-ks"]),
    ("EUC on B4 with line numbers", "euc.txt",
     ["FolioCode=EUC", "PageSize=B4", "FolioLineNumbers=True"], [], ["-b2", "-ke", "-n"]),
    ("JIS portrait in LIPS III, tab width 8", "jis.txt",
     ["FolioCode=JIS", "orientation-requested=3", "FolioLIPS=III", "FolioTabWidth=8"], [],
     ["-a0", "-kj", "-3", "-i8"]),
    ("terminal escapes dropped", "escapes.txt", ["FolioStripEscapes=True"], [], ["-ka", "-x"]),
    ("UTF-8 in the large font", "utf8.txt", ["FolioCode=UTF-8", "FolioFont=Large"], [],
     ["-fl", "-ku"]),
    ("sheets 2 to 3, two copies", "long.txt", [], ["-P", "2-3", "-n", "2"],
     ["-ka", "-s2", "-e3", "-c2"]),
    # CUPS types a binary as application/octet-stream, which it sends raw; a dump is asked for
    # as text.
    ("dump, two pages a sheet", "data.bin", ["FolioDump=TwoPages", "document-format=text/plain"],
     [], ["-ka", "-d2"]),
    ("dump, three pages a sheet, EUC", "data.bin",
     ["FolioDump=ThreePages", "FolioCode=EUC", "document-format=text/plain"], [],
     ["-d3", "-ke"]),
]


class Checks:
    def __init__(self):
        self.passed = 0
        self.failed = 0

    def check(self, name, ok, detail=""):
        if ok:
            self.passed += 1
            print(f"ok   {name}")
        else:
            self.failed += 1
            print(f"FAIL {name}{': ' + detail if detail else ''}")


def first_difference(expected, actual):
    for i, (a, b) in enumerate(zip(expected, actual)):
        if a != b:
            return (f"first difference at byte {i}: expected {expected[max(0, i - 8):i + 8]!r}, "
                    f"got {actual[max(0, i - 8):i + 8]!r}")
    return f"sizes {len(expected)} and {len(actual)}"


def folioset(binary, args, path, title, created, copies=1):
    """folioset's stream with the date the filter shows for a job created at `created`."""
    env = {"SOURCE_DATE_EPOCH": str(int(created) + ZONE_OFFSET),
           "PATH": os.environ.get("PATH", "")}
    result = subprocess.run([binary] + args + [f"-c{copies}", "-t", title, path],
                            env=env, capture_output=True, timeout=JOB_SECONDS)
    if result.returncode != 0:
        raise RuntimeError(f"folioset {args} gave {result.returncode}: {result.stderr!r}")
    return result.stdout


def footer_title(stream):
    """The bytes after the first "Page 1 of " up to the next escape."""
    start = stream.find(b"Page 1 of ")
    if start < 0:
        return None
    start += len(b"Page 1 of ")
    end = stream.find(b"\x1b", start)
    return stream[start:end]


def run_checks(cupsd, folder, filter_args, checks):
    _, folioset_bin, ppd, viewer = filter_args
    make_inputs(folder)
    out = os.path.join(cupsd.root, "out")

    def device(name):
        with open(os.path.join(out, name), "rb") as f:
            return f.read()

    def print_and_compare(name, queue, device_name, file, options, extra, expected_args,
                          title="Title", title_bytes=b"Title", copies=1):
        path = os.path.join(folder, file)
        job = cupsd.submit(queue, path, title, options, extra)
        state = cupsd.wait(job)
        if state != "completed":
            checks.check(name, False, f"job {job} {state}")
            return None
        actual = device(device_name)
        expected = folioset(folioset_bin, expected_args, path, title_bytes, cupsd.created(job),
                            copies)
        checks.check(name, actual == expected, first_difference(expected, actual))
        # One "PAGE: N C" a sheet in the device file (a form feed ends each), and the page log's
        # total of sheets times copies.
        sheets = actual.count(b"\x0c")
        pages = cupsd.page_lines(job)
        total = cupsd.page_total(job)
        checks.check(f"{name}: PAGE lines", sheets > 0 and
                     pages == [(n, copies) for n in range(1, sheets + 1)] and
                     total == sheets * copies,
                     f"{sheets} sheets, {copies} copies; PAGE lines {pages}, page log total {total}")
        return job

    # A file device: each job's output replaces the file's.
    cupsd.add_queue("folio-file", f"file://{out}/file.lips", ppd)
    for name, file, options, extra, expected_args in FILE_JOBS:
        copies = int(extra[extra.index("-n") + 1]) if "-n" in extra else 1
        args = [a for a in expected_args if not a.startswith("-c")]
        print_and_compare(name, "folio-file", "file.lips", file, options, extra, args,
                          copies=copies)

    # The UTF-8 job name in the job's code; one too long for the footer is cut to fit it.
    print_and_compare("Japanese title in an EUC job", "folio-file", "file.lips", "ascii.txt",
                      ["FolioCode=EUC"], [], ["-ke"], title="日本語のメモ",
                      title_bytes="日本語のメモ".encode("euc_jp"))
    long_title = "日本語のメモ" * 13  # 234 bytes: IPP's names hold 255 at most
    print_and_compare("78-character title", "folio-file", "file.lips", "ascii.txt",
                      ["FolioCode=Shift-JIS"], [], ["-ks"], title=long_title,
                      title_bytes=long_title.encode("shift_jis"))
    footer = footer_title(device("file.lips")) or b""
    checks.check("78-character title cut to fit, no control byte",
                 footer.endswith(b"...") and not any(b < 0x20 or b == 0x7F for b in footer),
                 repr(footer))
    # cupsd itself refuses a job name with a control byte, or longer than 255 bytes, and prints
    # the job as "Untitled".
    for title in ("Title\x1b[2J\x0e", "長" * 300):
        job = cupsd.submit("folio-file", os.path.join(folder, "ascii.txt"), title)
        cupsd.wait(job)
        checks.check(f"hostile job name {title[:8]!r}... printed as Untitled",
                     footer_title(device("file.lips")) == b"Untitled")

    # Defaults set on the queue go into its PPD, where the filter reads them.
    cupsd.add_queue("folio-defaults", f"file://{out}/defaults.lips", ppd,
                    ["FolioFont=Small", "FolioPagesPerSheet=1", "FolioCode=EUC"])
    print_and_compare("queue defaults", "folio-defaults", "defaults.lips", "euc.txt", [], [],
                      ["-a1", "-fs", "-ke"])
    print_and_compare("job options over queue defaults", "folio-defaults", "defaults.lips",
                      "euc.txt", ["FolioFont=Large"], [], ["-a1", "-fl", "-ke"])

    # An unknown or out-of-range value stops its job with an ERROR line, and prints nothing;
    # the queue goes on with the next job.
    bad_jobs = [
        (["FolioFont=Huge"], [], "Unsupported option FolioFont=Huge: not one of Large, Medium, Small"),
        (["page-ranges=1-2,5-6"], [], "Unsupported option page-ranges=1-2,5-6"),
        (["FolioTabWidth=40"], [], "Value out of range: FolioTabWidth=40"),
        ([], ["-n", "300"], "Value out of range: copies=300"),
        # A value of any length is named by its first 64 bytes.
        (["FolioFont=" + "x" * 30000], [],
         "Unsupported option FolioFont=" + "x" * 64 + "...: not one of Large, Medium, Small"),
    ]
    for options, extra, message in bad_jobs:
        job = cupsd.submit("folio-file", os.path.join(folder, "ascii.txt"), "Title", options, extra)
        state = cupsd.wait(job)
        logged = any(line.startswith("E ") and f"[Job {job}] {message}" in line
                     for line in cupsd.log().splitlines())
        checks.check(f"bad value {[o[:20] for o in options] or extra}: an ERROR, nothing printed",
                     state == "stopped" and logged and device("file.lips") == b"",
                     f"state {state}, ERROR logged: {logged}")
    print_and_compare("a good job after the bad ones", "folio-file", "file.lips", "ascii.txt",
                      [], [], ["-ka"])

    # The same job reprinted through CUPS's socket backend to a listener of the test's own: a
    # reprint keeps the job's creation time, so the bytes are the file queue's.
    listener = Listener()
    try:
        cupsd.add_queue("folio-socket", f"file://{out}/socket.lips", ppd)
        job = print_and_compare("Japanese job for the socket", "folio-socket", "socket.lips",
                                "sjis.txt", ["FolioCode=Shift-JIS"], [], ["-ks"])
        first = device("socket.lips")
        cupsd.run(["lpadmin", "-p", "folio-socket", "-v",
                   f"socket://127.0.0.1:{listener.port}/?snmp=false"])
        cupsd.run(["lp", "-i", str(job), "-H", "restart"])
        deadline = time.monotonic() + JOB_SECONDS
        while time.monotonic() < deadline and (
                not listener.received or cupsd.log().count(f"[Job {job}] Job completed.") < 2):
            time.sleep(0.1)
        received = listener.received[0] if listener.received else b""
        checks.check("socket backend gives the file queue's bytes", received == first,
                     first_difference(first, received))
    finally:
        listener.stop()

    if not viewer:
        print("note: folioset-view is not built; the socket job is not rendered")
        return
    lips = os.path.join(folder, "socket.lips")
    pdf = os.path.join(folder, "socket.pdf")
    with open(lips, "wb") as f:
        f.write(received)
    subprocess.run([viewer, "-o", pdf, lips], check=True, timeout=JOB_SECONDS)
    text = subprocess.run(["pdftotext", "-layout", pdf, "-"], capture_output=True, text=True,
                          check=True, timeout=JOB_SECONDS).stdout
    flat = " ".join(text.split())
    missing = [line for line in JAPANESE.splitlines() if " ".join(line.split()) not in flat]
    checks.check("the socket job rendered to PDF gives back its text", not missing,
                 f"missing {missing} in {text!r}")


def main():
    if len(sys.argv) not in (4, 5):
        print(__doc__)
        return 2
    if os.geteuid() != 0:
        skip("cupsd runs its filters as lp only when started as root")
    for tool in ("cupsd", "lpadmin", "lp", "lpstat"):
        if not shutil.which(tool):
            skip(f"{tool} is not installed (scripts/install-cups-deps installs CUPS)")
    if not os.path.isdir("/usr/lib/cups/backend"):
        skip("CUPS's backends are not in /usr/lib/cups")
    viewer = sys.argv[4] if len(sys.argv) == 5 and sys.argv[4] else None
    if viewer and not shutil.which("pdftotext"):
        viewer = None
    started = time.monotonic()
    checks = Checks()
    root = tempfile.mkdtemp(prefix="folioset-cupsd.")
    cupsd = None
    try:
        cupsd = Cupsd(root, sys.argv[1])
        folder = os.path.join(root, "inputs")
        os.makedirs(folder)
        run_checks(cupsd, folder, (sys.argv[1], sys.argv[2], sys.argv[3], viewer), checks)
    except Exception as error:  # a broken step fails the test, and the server still stops
        checks.check("the run", False, f"{type(error).__name__}: {error}")
    finally:
        if cupsd:
            cupsd.stop()
        if checks.failed and cupsd:
            print("error_log, last lines:")
            print("\n".join(cupsd.log().splitlines()[-40:]))
        shutil.rmtree(root, ignore_errors=True)
    print(f"cupsd test: {time.monotonic() - started:.1f} s")
    print(f"{checks.passed} passed, {checks.failed} failed")
    return 1 if checks.failed else 0


if __name__ == "__main__":
    sys.exit(main())
