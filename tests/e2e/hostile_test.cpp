// Hostile input to the built programs, each case with the outcome it must have: a full output
// device (which ends the reading too), names that are not readable files, a 50 MB line, a megabyte
// of shift escapes, random bytes, huge titles, Japanese file names, numeric options at and past
// their bounds, and input that ends in the middle of an escape or a two-byte character.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/ptrace.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "model/parser.h"
#include "support/bytes.h"
#include "support/dump_rows.h"
#include "support/process.h"

namespace {

using support::ProgramResult;
using support::ProgramRun;

using support::kBanner;
using support::kEndJob;
using support::kJobStart;
const std::string kWriteError = "\nCan't write to standard output\n";

bool starts_with(const std::string& text, const std::string& start) {
  return text.compare(0, start.size(), start) == 0;
}

bool ends_with(const std::string& text, const std::string& end) {
  return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// `jobs` complete jobs: each begins with ESC % @ and the stream ends with DCS "0J" ST.
::testing::AssertionResult whole_jobs(const std::string& out, std::size_t jobs) {
  if (!starts_with(out, kJobStart)) return ::testing::AssertionFailure() << "no ESC % @ first";
  if (!ends_with(out, kEndJob)) return ::testing::AssertionFailure() << "no DCS \"0J\" ST last";
  if (support::occurrences(out, kEndJob) < jobs) {
    return ::testing::AssertionFailure() << support::occurrences(out, kEndJob) << " ends of job";
  }
  return ::testing::AssertionSuccess();
}

ProgramResult run(std::vector<std::string> args, const std::string& cwd,
                  const std::string& binary = FOLIOSET_SILENT_BIN) {
  ProgramRun program;
  program.binary = binary;
  program.args = std::move(args);
  program.cwd = cwd;
  return support::run_program(program);
}

std::string random_bytes(std::size_t size, unsigned seed) {
  std::mt19937 generator(seed);
  std::uniform_int_distribution<int> byte(0, 255);
  std::string bytes(size, '\0');
  for (char& c : bytes) c = static_cast<char>(byte(generator));
  return bytes;
}

// The bytes that the hex cells of a dump show, row after row, and the row addresses. A row is a
// text placed by a position command that starts with an address field.
struct DumpReadBack {
  std::string bytes;
  std::vector<unsigned> addresses;
};

DumpReadBack read_dump(const std::string& out) {
  DumpReadBack dump;
  model::Parser parser(out);
  bool positioned = false;  // the command before was a position
  while (const std::optional<model::Command> command = parser.next()) {
    const bool after_position = positioned;
    positioned = command->kind == model::CommandKind::CSI && command->final_byte == 'f';
    if (!after_position || command->kind != model::CommandKind::TEXT) continue;
    const std::optional<support::DumpRow> row = support::read_dump_row(command->bytes);
    if (!row) continue;
    EXPECT_TRUE(row->well_formed) << command->bytes;
    dump.addresses.push_back(row->address);
    dump.bytes += row->bytes;
  }
  return dump;
}

// A run of the silent program with standard output to a file, and the peak resident memory of
// the program itself: its VmHWM, read when it exits. (The rusage of a child also counts the
// memory of the test process it was forked from, so it cannot show a few megabytes.)
struct MeasuredRun {
  int status = -1;
  long peak_kib = -1;
};

long peak_resident_kib(pid_t pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string field;
  while (status >> field) {
    if (field == "VmHWM:") {
      long kib = -1;
      status >> kib;
      return kib;
    }
  }
  return -1;
}

MeasuredRun run_measured(const std::vector<std::string>& args, const std::string& cwd,
                         const std::string& out_path) {
  // The tracer below would keep LeakSanitizer from stopping the program at its exit.
  const char* asan = std::getenv("ASAN_OPTIONS");
  const std::string asan_options = std::string(asan ? asan : "") + ":detect_leaks=0";
  const pid_t child = fork();
  if (child == 0) {
    const int in_fd = open("/dev/null", O_RDONLY);
    const int out_fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err_fd = open("/dev/null", O_WRONLY);
    if (in_fd < 0 || out_fd < 0 || err_fd < 0 || chdir(cwd.c_str()) != 0) _exit(126);
    dup2(in_fd, 0);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    setenv("SOURCE_DATE_EPOCH", "1700000000", 1);
    setenv("ASAN_OPTIONS", asan_options.c_str(), 1);
    std::vector<char*> argv{const_cast<char*>(FOLIOSET_SILENT_BIN)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    ptrace(PTRACE_TRACEME, 0, nullptr, nullptr);
    execv(FOLIOSET_SILENT_BIN, argv.data());
    _exit(127);
  }
  MeasuredRun result;
  if (child < 0) return result;
  int wait_status = 0;
  // The program stops once after its exec, and once more as it exits, when its memory is read.
  if (waitpid(child, &wait_status, 0) != child || !WIFSTOPPED(wait_status)) return result;
  ptrace(PTRACE_SETOPTIONS, child, nullptr, PTRACE_O_TRACEEXIT);
  ptrace(PTRACE_CONT, child, nullptr, nullptr);
  while (waitpid(child, &wait_status, 0) == child && WIFSTOPPED(wait_status)) {
    int signal = WSTOPSIG(wait_status);
    if (wait_status >> 8 == (SIGTRAP | (PTRACE_EVENT_EXIT << 8))) {
      result.peak_kib = peak_resident_kib(child);
      signal = 0;
    }
    ptrace(PTRACE_CONT, child, nullptr, reinterpret_cast<void*>(static_cast<intptr_t>(signal)));
  }
  if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
  if (WIFSIGNALED(wait_status)) result.status = 128 + WTERMSIG(wait_status);
  return result;
}

class Hostile : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.write("a.txt", "alpha\n");
    dir_.write("b.txt", "beta\n");
    dir_.write("empty.txt", "");
    // More than one output buffer, so that writes fail in the middle of the job.
    std::string big;
    for (int i = 0; i < 20000; ++i) big += "line " + std::to_string(i) + "\n";
    dir_.write("big.txt", big);
    std::filesystem::create_directory(dir_.path() + "/sub");
  }

  ProgramResult run_here(std::vector<std::string> args,
                         const std::string& binary = FOLIOSET_SILENT_BIN) {
    return run(std::move(args), dir_.path(), binary);
  }

  support::TempDir dir_;
};

TEST_F(Hostile, FullOutputDeviceGivesStatusThreeAndOneMessage) {
  struct Case {
    std::vector<std::string> args;
    bool use_stdin;
    std::string standard_progress;  // the standard build's progress lines
  };
  const Case cases[] = {
      {{"big.txt"}, false, "\n    Printing...    big.txt"},
      {{"-d2", "big.txt"}, false, "\n    Printing...    big.txt"},
      // Each job's output is written at its end, where the failure ends the run: later names
      // are not even opened.
      {{"a.txt", "big.txt", "b.txt"}, false, "\n    Printing...    a.txt"},
      {{"big.txt", "missing.txt"}, false, "\n    Printing...    big.txt"},
      {{"-n"}, true, "\n    Printing...    stdin"},
  };
  for (const Case& c : cases) {
    for (const char* binary : {FOLIOSET_BIN, FOLIOSET_SILENT_BIN}) {
      const bool silent = std::string(binary) == FOLIOSET_SILENT_BIN;
      ProgramRun program;
      program.binary = binary;
      program.args = c.args;
      program.cwd = dir_.path();
      program.stdout_path = "/dev/full";
      if (c.use_stdin) program.stdin_path = dir_.path() + "/big.txt";
      const ProgramResult result = support::run_program(program);
      SCOPED_TRACE(::testing::PrintToString(c.args) + " " + binary);
      EXPECT_EQ(result.status, 3);
      EXPECT_EQ(result.err, silent ? kWriteError : kBanner + c.standard_progress + kWriteError);
    }
  }

  // Help writes nothing on standard output, so a full device changes nothing.
  ProgramRun help;
  help.binary = FOLIOSET_SILENT_BIN;
  help.args = {"-h"};
  help.stdout_path = "/dev/full";
  const ProgramResult result = support::run_program(help);
  EXPECT_EQ(result.status, 0);
  EXPECT_NE(result.err.find("    Usage: folioset.silent"), std::string::npos);
}

TEST_F(Hostile, NamesThatAreNoReadableFileEndTheRunWithStatusTwo) {
  struct Case {
    std::vector<std::string> args;
    std::string bad_name;
    std::vector<std::string> printed;  // the files printed before it
  };
  const Case cases[] = {
      {{"."}, ".", {}},
      {{""}, "", {}},
      {{"sub"}, "sub", {}},
      {{"sub/"}, "sub/", {}},
      {{"a.txt/"}, "a.txt/", {}},
      {{"a.txt", "."}, ".", {"a.txt"}},
      {{"a.txt", "", "b.txt"}, "", {"a.txt"}},
      {{"a.txt", "b.txt", "missing.txt", "a.txt"}, "missing.txt", {"a.txt", "b.txt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const ProgramResult result = run_here(c.args);
    EXPECT_EQ(result.status, 2);
    // The name, then why, in the system's words: one line.
    const std::string head = "\nCan't open " + c.bad_name + ": ";
    EXPECT_EQ(result.err.substr(0, head.size()), head);
    EXPECT_TRUE(result.err.size() > head.size() + 1 && result.err.back() == '\n' &&
                result.err.find('\n', head.size()) == result.err.size() - 1)
        << result.err;
    // The files before the bad name are printed completely, as they would be alone.
    const std::string expected = c.printed.empty() ? "" : run_here(c.printed).out;
    EXPECT_BYTES_EQ(expected, result.out);
  }
}

// A run of the silent program with standard input from a pipe fed with lines until the program
// stops reading or `limit` bytes are taken, and standard output to /dev/full.
struct FedRun {
  int status = -1;
  std::size_t taken = 0;  // bytes the pipe accepted
};

FedRun run_fed_to_full(const std::vector<std::string>& args, std::size_t limit) {
  int fds[2];
  FedRun result;
  if (pipe(fds) != 0) return result;
  const pid_t child = fork();
  if (child == 0) {
    const int out_fd = open("/dev/full", O_WRONLY);
    const int err_fd = open("/dev/null", O_WRONLY);
    if (out_fd < 0 || err_fd < 0) _exit(126);
    close(fds[1]);
    dup2(fds[0], 0);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    std::vector<char*> argv{const_cast<char*>(FOLIOSET_SILENT_BIN)};
    for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    execv(FOLIOSET_SILENT_BIN, argv.data());
    _exit(127);
  }
  close(fds[0]);
  if (child < 0) {
    close(fds[1]);
    return result;
  }
  // The program ends without reading everything: a broken pipe then ends the feeding.
  struct sigaction ignore {};
  struct sigaction previous {};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGPIPE, &ignore, &previous);
  std::string chunk;
  for (int i = 0; chunk.size() < 64 * 1024; ++i) chunk += "line " + std::to_string(i) + "\n";
  while (result.taken < limit) {
    const ssize_t n = write(fds[1], chunk.data(), chunk.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    result.taken += static_cast<std::size_t>(n);
  }
  close(fds[1]);
  sigaction(SIGPIPE, &previous, nullptr);
  int wait_status = 0;
  while (waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
  }
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  return result;
}

// Once standard output fails, the input is read no further: a gigabyte to a full device is over
// in moments (reading it all takes many seconds), from a file, a redirection or a pipe.
TEST_F(Hostile, GigabyteToAFullDeviceIsNotReadToItsEnd) {
  const std::string huge = dir_.path() + "/huge";
  std::filesystem::resize_file(dir_.write("huge", ""), 1UL << 30);  // zero bytes taking no room
  struct Case {
    const char* name;
    std::vector<std::string> args;
    bool redirected;
  };
  const Case cases[] = {
      {"a named file", {"huge"}, false},
      {"a named file dumped", {"-d3", "huge"}, false},
      {"a file on standard input", {}, true},
  };
  for (const Case& c : cases) {
    for (const char* binary : {FOLIOSET_BIN, FOLIOSET_SILENT_BIN}) {
      SCOPED_TRACE(std::string(c.name) + " " + binary);
      ProgramRun program;
      program.binary = binary;
      program.args = c.args;
      program.cwd = dir_.path();
      program.stdout_path = "/dev/full";
      if (c.redirected) program.stdin_path = huge;
      const auto start = std::chrono::steady_clock::now();
      const ProgramResult result = support::run_program(program);
      const auto took = std::chrono::steady_clock::now() - start;
      EXPECT_EQ(result.status, 3);
      EXPECT_TRUE(ends_with(result.err, kWriteError));
      EXPECT_LT(took, std::chrono::seconds(5));
    }
  }

  for (const std::vector<std::string>& args :
       {std::vector<std::string>{}, std::vector<std::string>{"-d2"}}) {
    SCOPED_TRACE(::testing::PrintToString(args));
    const FedRun fed = run_fed_to_full(args, std::size_t{1} << 30);
    EXPECT_EQ(fed.status, 3);
    // What the program read before its output failed, and what the pipe holds.
    EXPECT_LT(fed.taken, std::size_t{16} << 20);
  }
}

TEST_F(Hostile, DirectoryAsStandardInputPrintsAnEmptyJob) {
  ProgramRun program;
  program.binary = FOLIOSET_SILENT_BIN;
  program.stdin_path = dir_.path() + "/sub";
  const ProgramResult from_directory = support::run_program(program);
  program.stdin_path = dir_.path() + "/empty.txt";
  const ProgramResult from_empty = support::run_program(program);
  EXPECT_EQ(from_directory.status, 0);
  EXPECT_EQ(from_directory.err, "");
  EXPECT_BYTES_EQ(from_empty.out, from_directory.out);
}

TEST_F(Hostile, FiftyMegabyteLineIsPrintedWholeInLittleMemory) {
  constexpr std::size_t kChunk = 1 << 20;
  constexpr std::size_t kSize = 50 * kChunk;
  {
    std::ofstream file(dir_.path() + "/line.txt", std::ios::binary);
    const std::string chunk(kChunk, 'x');
    for (std::size_t written = 0; written < kSize; written += kChunk) file << chunk;
  }
  const std::string out_path = dir_.path() + "/line.lips";
  const MeasuredRun small = run_measured({"-t", "T", "a.txt"}, dir_.path(), out_path);
  const MeasuredRun large = run_measured({"-t", "T", "line.txt"}, dir_.path(), out_path);
  ASSERT_EQ(small.status, 0);
  ASSERT_EQ(large.status, 0);
  ASSERT_GT(small.peak_kib, 0);
  // Nothing grows with the line: the input and output buffers are fixed.
  EXPECT_LT(large.peak_kib - small.peak_kib, 4 * 1024)
      << "peak " << large.peak_kib << " KiB for the long line, " << small.peak_kib
      << " KiB for a short file";

  // Every x reaches the printer (no other byte of the job is an x), and the job is whole.
  std::ifstream out(out_path, std::ios::binary);
  std::string block(kChunk, '\0');
  std::size_t xs = 0;
  std::string tail;
  while (out.read(block.data(), static_cast<std::streamsize>(block.size())) || out.gcount() > 0) {
    const std::size_t got = static_cast<std::size_t>(out.gcount());
    for (std::size_t i = 0; i < got; ++i) xs += block[i] == 'x' ? 1 : 0;
    tail = (tail + block.substr(0, got));
    if (tail.size() > 64) tail = tail.substr(tail.size() - 64);
  }
  EXPECT_EQ(xs, kSize);
  EXPECT_TRUE(ends_with(tail, kEndJob));
}

TEST_F(Hostile, MegabyteOfShiftEscapesWithNothingBetween) {
  const std::string empty_job = run_here({"-kj", "-t", "T", "empty.txt"}).out;
  struct Case {
    const char* name;
    std::string escapes;  // repeated to one megabyte
    std::string after;    // then these bytes
    std::string line;     // the one printed line, or empty for none
  };
  const Case cases[] = {
      {"in and out", "\x1b$B\x1b(B", "", ""},
      {"in and out, then a letter", "\x1b$B\x1b(J", "x\n", "\x0fx"},
      {"in only, then a kanji", "\x1b$@", "\x30\x21\n", "\x1bn\x30\x21"},
      {"all five", "\x1b$@\x1b$B\x1b(B\x1b(H\x1b(J", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::string content;
    while (content.size() < (1 << 20)) content += c.escapes;
    content += c.after;
    dir_.write("escapes.txt", content);
    const ProgramResult result = run_here({"-kj", "-t", "T", "escapes.txt"});
    EXPECT_EQ(result.status, 0);
    if (c.line.empty()) {
      EXPECT_BYTES_EQ(empty_job, result.out);
    } else {
      // A shift code replaces the one before it, so the line holds a single one.
      EXPECT_LT(result.out.size(), empty_job.size() + 1024);
      EXPECT_NE(result.out.find("f" + c.line + "\x1b["), std::string::npos);
    }
  }
}

TEST_F(Hostile, RandomBytesAsTextUnderEachKanjiCodeAndAsDumps) {
  // Past 64 KiB, so that the three-page dump's addresses wrap.
  const std::string bytes = random_bytes(100 * 1024, 20240229);
  dir_.write("random.bin", bytes);
  const std::vector<std::vector<std::string>> text_options = {
      {"-ks"}, {"-ke"}, {"-kj"}, {"-kj", "-n", "-fs", "-i1"}, {"-ke", "-b3", "-fl", "-3"}};
  for (std::vector<std::string> args : text_options) {
    SCOPED_TRACE(::testing::PrintToString(args));
    args.push_back("random.bin");
    const ProgramResult result = run_here(args);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(whole_jobs(result.out, 1));
  }

  struct DumpCase {
    std::vector<std::string> args;
    unsigned address_wrap;
  };
  const DumpCase dumps[] = {{{"-d2", "-ks"}, 1u << 24},
                            {{"-d2", "-ke"}, 1u << 24},
                            {{"-d2", "-kj"}, 1u << 24},
                            {{"-d3"}, 1u << 16}};
  for (DumpCase c : dumps) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    c.args.push_back("random.bin");
    const ProgramResult result = run_here(c.args);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(whole_jobs(result.out, 1));
    const DumpReadBack dump = read_dump(result.out);
    EXPECT_TRUE(dump.bytes == bytes) << "the hex cells hold " << dump.bytes.size() << " bytes";
    ASSERT_EQ(dump.addresses.size(), (bytes.size() + 15) / 16);
    for (std::size_t row = 0; row < dump.addresses.size(); ++row) {
      ASSERT_EQ(dump.addresses[row], (16 * row) % c.address_wrap) << "row " << row;
    }
  }
}

// A title far too long for its footer is cut after the whole characters that fit the room
// beside the date: 69 columns on page 1 of the default layout, "..." included.
TEST_F(Hostile, TenThousandByteTitlesAreCutToFitTheirFooter) {
  const auto repeated = [](const std::string& unit, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += unit;
    return text;
  };
  const struct {
    std::string title;
    std::string kept;
  } cases[] = {
      {std::string(10000, 'T'), std::string(66, 'T')},
      {repeated("\x82\xa0", 5000), repeated("\x82\xa0", 33)},
      {std::string(9999, 'T') + "\x82", std::string(66, 'T')},
      {std::string(10000, '/'), std::string(66, '/')},  // a -t title is not split at '/'
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.title.substr(c.title.size() - 2));
    const std::string footer = "Page 1 of " + c.kept + "...\x1b[?25l";
    const ProgramResult file_job = run_here({"-t", c.title, "a.txt"});
    EXPECT_EQ(file_job.status, 0);
    EXPECT_TRUE(whole_jobs(file_job.out, 1));
    EXPECT_NE(file_job.out.find(footer), std::string::npos);

    ProgramRun stdin_job;
    stdin_job.binary = FOLIOSET_BIN;
    stdin_job.args = {"-t" + c.title};
    stdin_job.stdin_pipe = "alpha\n";
    const ProgramResult from_stdin = support::run_program(stdin_job);
    EXPECT_EQ(from_stdin.status, 0);
    EXPECT_TRUE(whole_jobs(from_stdin.out, 1));
    EXPECT_NE(from_stdin.out.find(footer), std::string::npos);
    EXPECT_TRUE(ends_with(from_stdin.err, "\n    Printing...    stdin\n\n    done.\n"));
  }
}

TEST_F(Hostile, FileNamesWithJapaneseBytesAndSlashes) {
  struct Case {
    std::string path;      // created below the scratch directory
    std::string argument;  // as typed
    std::string kanji;
    std::string title;  // what the footer shows
  };
  const Case cases[] = {
      {"\x93\xfa\x96\x7b/\x8c\xea.txt", "\x93\xfa\x96\x7b/\x8c\xea.txt", "-ks", "\x8c\xea.txt"},
      {"\xc6\xfc\xcb\xdc/\xb8\xec.txt", "\xc6\xfc\xcb\xdc/\xb8\xec.txt", "-ke", "\xb8\xec.txt"},
      // 0x5C, a backslash, as the second byte of a Shift-JIS character divides nothing.
      {"\x83\x5c/\x95\x5c.txt", "\x83\x5c/\x95\x5c.txt", "-ks", "\x95\x5c.txt"},
      {"a/b/c.txt", "a//b///c.txt", "-ks", "c.txt"},
      {"a/b/c.txt", "./a/../a/b/./c.txt", "-ks", "c.txt"},
      // Inside a JIS kanji run the '/' is the second byte of a character and divides nothing;
      // the title reaches the printer with its shifts as the printer's own, a pair cut by the
      // escape as a geta mark, and outside JIS the escape in caret notation.
      {"d\x1b$B0/x\x1b(B", "d\x1b$B0/x\x1b(B", "-kj", "d\x1bn0/\x22\x2e\x0f"},
      {"d\x1b$B0/x\x1b(B", "d\x1b$B0/x\x1b(B", "-ks", "x^[(B"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.argument);
    dir_.write(c.path, "text\n");
    const ProgramResult result = run_here({c.kanji, c.argument}, FOLIOSET_BIN);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(whole_jobs(result.out, 1));
    EXPECT_NE(result.out.find("Page 1 of " + c.title + "\x1b[?25l"), std::string::npos);
    EXPECT_EQ(result.err, kBanner + "\n    Printing...    " + c.argument + "\n\n    done.\n");
  }
}

TEST_F(Hostile, NumericOptionsAtAndBeyondTheirBounds) {
  dir_.write("tab.txt", "a\tb\n");
  const std::string plain = run_here({"tab.txt"}).out;
  const std::string page = "Page 1 of tab.txt";
  struct Case {
    const char* option;
    int status;
    std::string present;  // in the printer stream, when accepted; "=" for the plain job's bytes
    std::string absent;
  };
  const Case cases[] = {
      {"-s0", 1, "", ""},
      {"-s-1", 1, "", ""},
      {"-s1", 0, "=", ""},
      {"-s+1", 0, "=", ""},
      {"-s2", 0, "", page},
      {"-s2147483647", 0, "", page},
      {"-s2147483648", 0, "", page},  // saturates to the largest value
      {"-s99999999999", 0, "", page},
      {"-e30000", 0, "=", ""},
      {"-e30001", 1, "", ""},
      {"-e99999999999", 1, "", ""},
      {"-e0", 0, "=", ""},  // raised to the start sheet
      {"-e-5", 0, "=", ""},
      {"-e-99999999999", 0, "=", ""},
      {"-c0", 1, "", ""},
      {"-c-1", 1, "", ""},
      {"-c1", 0, "=", ""},
      {"-c+3", 0, "\x1b[3v", ""},
      {"-c255", 0, "\x1b[255v", ""},
      {"-c256", 1, "", ""},
      {"-c99999999999", 1, "", ""},
      {"-i0", 1, "", ""},
      {"-i-4", 1, "", ""},
      {"-i-99999999999", 1, "", ""},
      {"-i1", 0, "fa b\x1b[", ""},
      {"-i32", 0, "fa" + std::string(31, ' ') + "b\x1b[", ""},
      {"-i33", 1, "", ""},
      {"-i99999999999", 1, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.option);
    const ProgramResult result = run_here({c.option, "tab.txt"});
    EXPECT_EQ(result.status, c.status);
    if (c.status != 0) {
      EXPECT_EQ(result.err, std::string("\nInvalid option \"") + c.option + "\"\n");
      EXPECT_EQ(result.out, "");
      continue;
    }
    EXPECT_EQ(result.err, "");
    EXPECT_TRUE(whole_jobs(result.out, 1));
    if (c.present == "=") {
      EXPECT_BYTES_EQ(plain, result.out);
    } else if (!c.present.empty()) {
      EXPECT_NE(result.out.find(c.present), std::string::npos);
    }
    if (!c.absent.empty()) {
      EXPECT_EQ(result.out.find(c.absent), std::string::npos);
    }
  }
}

TEST_F(Hostile, InputEndingInsideAnEscapeOrAfterALoneLeadByte) {
  const std::string empty_job = run_here({"-kj", "-t", "T", "empty.txt"}).out;
  struct Case {
    std::vector<std::string> options;
    std::string content;
    std::string placed;  // the text of the only line or row, up to the next command
  };
  const Case cases[] = {
      // An ESC that starts no JIS escape shows in caret notation; inside a kanji run a cut pair
      // or a control byte shows as a geta mark; a lone lead byte shows as one in its code.
      {{"-kj"}, "ab\x1b", "ab^["},
      {{"-kj"}, "ab\x1b$", "ab^[$"},
      {{"-kj"}, "ab\x1b(", "ab^[("},
      {{"-kj"}, "ab\x1b$B", "ab\x1bn"},
      {{"-kj"}, "\x1b$B\x30\x21\x30", "\x1bn\x30\x21\x22\x2e"},
      {{"-kj"}, "\x1b$B\x30\x21\x1b", "\x1bn\x30\x21\x22\x2e"},
      {{"-kj"}, "\x1b$B\x30", "\x1bn\x22\x2e"},
      {{"-ks"}, "ab\x82", "ab\x81\xac"},
      {{"-ks"}, "ab\x82\n", "ab\x81\xac"},  // the line feed still ends the line
      {{"-ke"}, "ab\x8e", "ab\xa2\xae"},
      {{"-ke"}, "ab\xa4", "ab\xa2\xae"},
      {{"-ks"}, "ab\r", "ab^M"},
      {{"-ks"}, "ab\x1a", "ab"},  // a disk file's final Ctrl-Z is dropped
      {{"-d2", "-ks"},
       "ab\x82",
       " 000000  61 62 82" + std::string(41, ' ') + "ab" + std::string(14, ' ') + "  ab "},
      {{"-d3"},
       "ab\x1b$",
       "0000  61 62 1B 24" + std::string(38, ' ') + "ab $" + std::string(12, ' ')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.options) + " " + ::testing::PrintToString(c.content));
    dir_.write("cut.txt", c.content);
    std::vector<std::string> args = c.options;
    args.insert(args.end(), {"-t", "T", "cut.txt"});
    const ProgramResult result = run_here(args);
    EXPECT_EQ(result.status, 0);
    EXPECT_TRUE(whole_jobs(result.out, 1));
    if (c.placed.empty()) {
      EXPECT_BYTES_EQ(empty_job, result.out);
    } else {
      EXPECT_NE(result.out.find("f" + c.placed + "\x1b["), std::string::npos);
    }
  }
}

}  // namespace
