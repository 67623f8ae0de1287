// What users of a Unix command expect of both programs: file names in UTF-8 in every code, "-"
// and "--", --help and --version, options from FOLIOSET_OPTIONS, and no printer stream on the
// user's own terminal.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/iconv.h"
#include "support/process.h"

namespace {

using support::ProgramResult;
using support::ProgramRun;

ProgramResult run_in(const support::TempDir& dir, std::vector<std::string> args,
                     std::vector<std::string> env = {}, const char* binary = FOLIOSET_BIN) {
  ProgramRun run;
  run.binary = binary;
  run.args = std::move(args);
  run.cwd = dir.path();
  run.env.insert(run.env.end(), env.begin(), env.end());
  return support::run_program(run);
}

// The footer's title as the printer gets it in each code: a file named in UTF-8 shows its name
// whatever the code of its text, unless the locale's character set is a legacy one.
TEST(UnixHabits, Utf8FileNamesAndTitlesPrintInEveryCode) {
  support::TempDir dir;
  const std::string name = "報告書";
  const std::string sjis = support::iconv_whole("SHIFT_JIS", "UTF-8", name);
  const std::string euc = support::iconv_whole("EUC-JP", "UTF-8", name);
  const std::string jis_pairs = support::iconv_whole("EUC-JP", "UTF-8", name);
  std::string jis = "\x1bn";
  for (const char c : jis_pairs) jis += static_cast<char>(c & 0x7F);
  jis += '\x0f';
  dir.write(name + ".txt", "x\n");
  struct Case {
    std::vector<std::string> args;
    std::vector<std::string> env;
    std::string footer;  // what follows "Page 1 of "
  };
  const Case cases[] = {
      {{"-ks", name + ".txt"}, {}, sjis + ".txt"},
      {{"-ke", name + ".txt"}, {}, euc + ".txt"},
      {{"-kj", name + ".txt"}, {}, jis + ".txt"},
      {{"-ku", name + ".txt"}, {}, sjis + ".txt"},
      {{"-ke", "-t", name, name + ".txt"}, {}, euc},
      {{"-ke", "-tsub/" + name, name + ".txt"}, {}, "sub/" + euc},
      // A two-page JIS dump runs as EUC: its title too.
      {{"-kj", "-d2", name + ".txt"}, {}, euc + ".txt"},
      {{"-ks", name + ".txt"}, {"LANG=C.UTF-8"}, sjis + ".txt"},
      {{"-ks", name + ".txt"}, {"LC_ALL=ja_JP.eucJP"}, name + ".txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back() + (c.env.empty() ? "" : " " + c.env[0]));
    const ProgramResult r = run_in(dir, c.args, c.env);
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string want = "Page 1 of " + c.footer;
    const std::size_t at = r.out.find("Page 1 of ");
    EXPECT_NE(r.out.find(want), std::string::npos)
        << (at == std::string::npos ? r.out : support::hex_window(r.out, at, 48));
  }
}

// "-" is standard input as a job of its own; "--" makes every later argument a file name; any
// other argument that begins "--" is invalid; --help and --version are looked for first.
TEST(UnixHabits, DashesAndLongOptions) {
  support::TempDir dir;
  dir.write("a.txt", "alpha\n");
  dir.write("-n", "dash n\n");
  ProgramRun help;
  help.binary = FOLIOSET_BIN;
  help.args = {"-h"};
  const std::string usage = support::run_program(help).err.substr(support::kBanner.size());
  struct Case {
    std::vector<std::string> args;
    int status;
    std::vector<std::string> printed;  // titles of the jobs, in order
    std::string err;                   // after the banner
    std::string out = {};              // when no job is printed
  };
  const Case cases[] = {
      {{"a.txt", "-", "a.txt"},
       0,
       {"a.txt", "stdin", "a.txt"},
       "\n    Printing...    a.txt\n    Printing...    stdin\n    Printing...    a.txt\n\n    "
       "done.\n"},
      {{"-tT", "-"}, 0, {"T"}, "\n    Printing...    stdin\n\n    done.\n"},
      {{"--", "-n", "-"},
       0,
       {"-n", "stdin"},
       "\n    Printing...    -n\n    Printing...    stdin\n\n    done.\n"},
      {{"--bogus"}, 1, {}, "\nInvalid option \"--bogus\"\n"},
      {{"a.txt", "--", "--help"},
       2,
       {"a.txt"},
       "\n    Printing...    a.txt\nCan't open --help: No such file or directory\n"},
      {{"a.txt", "-i8", "--help"}, 0, {}, "", usage},
      {{"--bogus", "--version", "--help"}, 0, {}, "", "folioset 3.0.0\n"},
      {{"-t", "--help", "a.txt"}, 0, {"--help"}, "\n    Printing...    a.txt\n\n    done.\n"},
  };
  for (const Case& c : cases) {
    std::string line;
    for (const std::string& arg : c.args) line += arg + " ";
    SCOPED_TRACE(line);
    ProgramRun run;
    run.binary = FOLIOSET_BIN;
    run.args = c.args;
    run.cwd = dir.path();
    run.stdin_pipe = "from stdin\n";
    const ProgramResult r = support::run_program(run);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.err, support::kBanner + c.err);
    if (c.printed.empty()) {
      EXPECT_EQ(r.out, c.out);
      continue;
    }
    std::size_t at = 0;
    for (const std::string& title : c.printed) {
      at = r.out.find("Page 1 of " + title + "\x1b", at);
      EXPECT_NE(at, std::string::npos) << title;
      if (at == std::string::npos) break;
      ++at;
    }
    EXPECT_EQ(support::occurrences(r.out, "\x1b%@"), c.printed.size());
  }
  // The silent build writes no banner at its start, so its --help holds it.
  ProgramRun silent;
  silent.binary = FOLIOSET_SILENT_BIN;
  silent.args = {"--help"};
  const ProgramResult s = support::run_program(silent);
  silent.args = {"-h"};
  EXPECT_EQ(s.out, support::run_program(silent).err);
  EXPECT_EQ(s.err, "");
  silent.args = {"--version"};
  EXPECT_EQ(support::run_program(silent).out, "folioset.silent 3.0.0\n");
}

// FOLIOSET_OPTIONS holds options read before the command line's; each must stand alone.
TEST(UnixHabits, DefaultOptionsFromTheEnvironment) {
  support::TempDir dir;
  dir.write("a.txt", "alpha\n");
  struct Case {
    std::string options;
    std::vector<std::string> args;
    int status;
    std::string err;  // after the banner; for status 0, a piece of the stream
  };
  const Case cases[] = {
      {"-n", {"a.txt"}, 0, "0001: alpha"},
      {"  -tTitle\t -n ", {"a.txt"}, 0, "Page 1 of Title"},
      {"-n", {"-tX", "a.txt"}, 0, "0001: alpha"},
      {"-kx", {"a.txt"}, 1, "\nInvalid option \"-kx\" in FOLIOSET_OPTIONS\n"},
      {"-n -t", {"a.txt"}, 1, "\nInvalid option \"-t\" in FOLIOSET_OPTIONS\n"},
      {"-nt", {"a.txt"}, 1, "\nInvalid option \"-nt\" in FOLIOSET_OPTIONS\n"},
      {"a.txt", {}, 1, "\nInvalid option \"a.txt\" in FOLIOSET_OPTIONS\n"},
      {"-", {}, 1, "\nInvalid option \"-\" in FOLIOSET_OPTIONS\n"},
      {"--", {}, 1, "\nInvalid option \"--\" in FOLIOSET_OPTIONS\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.options);
    const ProgramResult r = run_in(dir, c.args, {"FOLIOSET_OPTIONS=" + c.options});
    EXPECT_EQ(r.status, c.status);
    if (c.status == 0) {
      EXPECT_NE(r.out.find(c.err), std::string::npos);
    } else {
      EXPECT_EQ(r.err, support::kBanner + c.err);
      EXPECT_EQ(r.out, "");
    }
  }
}

// Runs `args` with standard output on a terminal: the process's controlling terminal, or one
// it does not own. Returns the status, and what reached the terminal in `screen`.
int run_on_terminal(bool controlling, const std::vector<std::string>& args, std::string& screen,
                    std::string& err) {
  int err_pipe[2];
  if (pipe(err_pipe) != 0) return -1;
  int master = -1;
  int slave = -1;
  pid_t pid;
  if (controlling) {
    pid = forkpty(&master, nullptr, nullptr, nullptr);
  } else {
    if (openpty(&master, &slave, nullptr, nullptr, nullptr) != 0) return -1;
    pid = fork();
  }
  if (pid == 0) {
    if (!controlling) {
      setsid();  // no controlling terminal at all
      dup2(slave, 1);
    }
    dup2(err_pipe[1], 2);
    std::vector<char*> argv;
    std::string binary = FOLIOSET_SILENT_BIN;
    argv.push_back(binary.data());
    std::vector<std::string> copies = args;
    for (std::string& arg : copies) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  close(err_pipe[1]);
  if (slave >= 0) close(slave);
  char buffer[4096];
  for (;;) {
    pollfd ready = {master, POLLIN, 0};
    if (poll(&ready, 1, 5000) <= 0) break;
    const ssize_t n = read(master, buffer, sizeof buffer);
    if (n <= 0) break;
    screen.append(buffer, static_cast<std::size_t>(n));
    if (!controlling && screen.find("\x1bP0J") != std::string::npos) break;
  }
  for (ssize_t n; (n = read(err_pipe[0], buffer, sizeof buffer)) > 0;) {
    err.append(buffer, static_cast<std::size_t>(n));
  }
  close(err_pipe[0]);
  int status = 0;
  waitpid(pid, &status, 0);
  close(master);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(UnixHabits, NoPrinterStreamOnTheUsersOwnTerminal) {
  support::TempDir dir;
  const std::string file = dir.write("a.txt", "alpha\n");
  std::string screen;
  std::string err;
  EXPECT_EQ(run_on_terminal(true, {file}, screen, err), 3);
  EXPECT_EQ(screen, "");
  EXPECT_EQ(err,
            "\nStandard output is a terminal: send the printer stream to a printer or a file\n");
  // Help and invalid options before the first job do as without the check.
  screen.clear();
  err.clear();
  EXPECT_EQ(run_on_terminal(true, {"-q", file}, screen, err), 1);
  EXPECT_EQ(err, "\nInvalid option \"-q\"\n");
  // A terminal that is not the process's own, such as a printer on a serial line, gets the job.
  screen.clear();
  err.clear();
  EXPECT_EQ(run_on_terminal(false, {file}, screen, err), 0);
  EXPECT_NE(screen.find("alpha"), std::string::npos);
}

}  // namespace
