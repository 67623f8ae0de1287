// The two programs as a user meets them: command lines, files, pipes, messages and statuses.
#include <gtest/gtest.h>

#include <string>

#include "support/bytes.h"
#include "support/process.h"

namespace {

using support::ProgramResult;
using support::ProgramRun;

using support::kBanner;
using support::kEndJob;
using support::kJobStart;

ProgramResult run(const std::string& binary, std::vector<std::string> args,
                  const std::string& cwd = "") {
  ProgramRun program;
  program.binary = binary;
  program.args = std::move(args);
  program.cwd = cwd;
  return support::run_program(program);
}

class Programs : public ::testing::Test {
 protected:
  void SetUp() override {
    a_ = dir_.write("a.txt", "alpha\n");
    b_ = dir_.write("b.txt", "beta\n");
  }
  support::TempDir dir_;
  std::string a_, b_;
};

TEST_F(Programs, TwoFilesMakeTwoCompleteJobs) {
  const ProgramResult result = run(FOLIOSET_BIN, {"a.txt", "b.txt"}, dir_.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(support::occurrences(result.out, kJobStart), 2u);
  EXPECT_EQ(support::occurrences(result.out, kEndJob), 2u);
  EXPECT_EQ(result.out.substr(result.out.size() - kEndJob.size()), kEndJob);
  EXPECT_NE(result.out.find("Page 1 of a.txt"), std::string::npos);
  EXPECT_NE(result.out.find("Page 1 of b.txt"), std::string::npos);
  EXPECT_EQ(result.err,
            kBanner + "\n    Printing...    a.txt\n    Printing...    b.txt\n\n    done.\n");
}

TEST_F(Programs, StandardInputThroughAPipe) {
  ProgramRun program;
  program.binary = FOLIOSET_BIN;
  program.args = {"-kj", "-fs"};
  program.stdin_pipe = "x";
  const ProgramResult result = support::run_program(program);
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(support::occurrences(result.out, kJobStart), 1u);
  EXPECT_EQ(support::occurrences(result.out, kEndJob), 1u);
  EXPECT_NE(result.out.find("Page 1 of stdin"), std::string::npos);
  EXPECT_NE(result.out.find("50;50 B"), std::string::npos) << "small fonts";
  EXPECT_EQ(result.err, kBanner + "\n    Printing...    stdin\n\n    done.\n");
}

TEST_F(Programs, MissingFileStopsTheRunWithStatusTwo) {
  const ProgramResult result = run(FOLIOSET_BIN, {"a.txt", "missing.txt", "b.txt"}, dir_.path());
  EXPECT_EQ(result.status, 2);
  EXPECT_EQ(support::occurrences(result.out, kEndJob), 1u)
      << "a.txt is complete, b.txt is not printed";
  EXPECT_EQ(result.err, kBanner +
                            "\n    Printing...    a.txt\nCan't open missing.txt: No such file or "
                            "directory\n");
}

TEST_F(Programs, DirectoryAndEmptyNameCannotBeOpened) {
  const std::pair<std::string, std::string> cases[] = {
      {".", "Is a directory"}, {"", "No such file or directory"}, {"a.txt/", "Not a directory"}};
  for (const auto& [name, reason] : cases) {
    const ProgramResult result = run(FOLIOSET_SILENT_BIN, {name}, dir_.path());
    EXPECT_EQ(result.status, 2) << "'" << name << "'";
    EXPECT_EQ(result.err, "\nCan't open " + name + ": " + reason + "\n");
    EXPECT_EQ(result.out, "");
  }
}

TEST_F(Programs, InvalidOptionAfterAFile) {
  const ProgramResult result = run(FOLIOSET_BIN, {"a.txt", "-q"}, dir_.path());
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(support::occurrences(result.out, kEndJob), 1u);
  EXPECT_EQ(result.err, kBanner + "\n    Printing...    a.txt\nInvalid option \"-q\"\n");
}

TEST_F(Programs, HelpShowsCurrentValuesAndEndsTheRun) {
  const ProgramResult result = run(FOLIOSET_BIN, {"-i8", "-h", "a.txt"}, dir_.path());
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.out, "");
  EXPECT_NE(result.err.find("         -i#       Tab positions                       (8)\n"),
            std::string::npos);
  EXPECT_EQ(result.err.find("done."), std::string::npos);
  EXPECT_EQ(result.err.rfind(kBanner, 0), 0u);

  const ProgramResult silent = run(FOLIOSET_SILENT_BIN, {"-?"});
  EXPECT_EQ(silent.status, 0);
  EXPECT_EQ(silent.err.rfind(support::kSilentBanner, 0), 0u);
  EXPECT_NE(silent.err.find("    Usage: folioset.silent [[option...] [file...]]...\n"),
            std::string::npos);
}

TEST_F(Programs, SilentBuildPrintsTheSameStreamAndNoMessages) {
  const std::vector<std::vector<std::string>> command_lines = {
      {"a.txt", "b.txt"},
      {"-n", "-fl", "a.txt", "-3", "-ke", "b.txt"},
      {"-d3", "a.txt"},
      {"-t", "Report", "-b2", "a.txt"}};
  for (const auto& args : command_lines) {
    const ProgramResult standard = run(FOLIOSET_BIN, args, dir_.path());
    const ProgramResult silent = run(FOLIOSET_SILENT_BIN, args, dir_.path());
    EXPECT_EQ(standard.status, 0);
    EXPECT_EQ(silent.status, 0);
    EXPECT_BYTES_EQ(standard.out, silent.out);
    EXPECT_EQ(silent.err, "");
  }
}

TEST_F(Programs, FullDiskIsReportedWithStatusThree) {
  for (const char* binary : {FOLIOSET_BIN, FOLIOSET_SILENT_BIN}) {
    ProgramRun program;
    program.binary = binary;
    program.args = {"a.txt"};
    program.cwd = dir_.path();
    program.stdout_path = "/dev/full";
    const ProgramResult result = support::run_program(program);
    EXPECT_EQ(result.status, 3) << binary;
    EXPECT_NE(result.err.find("\nCan't write to standard output\n"), std::string::npos);
    EXPECT_EQ(result.err.find("done."), std::string::npos);
  }
}

TEST_F(Programs, CrLfFileAndFinalCtrlZPrintLikePlainLineFeeds) {
  dir_.write("lf.txt", "one\ntwo\n");
  dir_.write("crlf.txt", "one\r\ntwo\r\n\x1a");
  const ProgramResult lf = run(FOLIOSET_SILENT_BIN, {"-t", "T", "lf.txt"}, dir_.path());
  const ProgramResult crlf = run(FOLIOSET_SILENT_BIN, {"-t", "T", "crlf.txt"}, dir_.path());
  EXPECT_BYTES_EQ(lf.out, crlf.out);
}

// A Ctrl-Z in the middle ends a pipe's text, but standard input redirected from a file is a disk
// file, where only a final Ctrl-Z is dropped; a dump shows every byte of either.
// A pipe is read as a file is: a Ctrl-Z in the middle is a byte like any other (shown as ^Z),
// and the text goes on after it.
TEST_F(Programs, CtrlZEndsNeitherAPipeNorAFileNorADump) {
  const std::string text = std::string(
      "before\x1a"
      "after\n");
  const std::string file = dir_.write("ctrl-z.txt", text);
  struct Case {
    const char* name;
    bool pipe;
    std::vector<std::string> args;
    bool after_printed;
  };
  const Case cases[] = {
      {"pipe", true, {}, true},
      {"file on standard input", false, {}, true},
      {"dump of a pipe", true, {"-d3"}, true},
      {"dump of a file on standard input", false, {"-d3"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ProgramRun program;
    program.binary = FOLIOSET_SILENT_BIN;
    program.args = c.args;
    if (c.pipe) {
      program.stdin_pipe = text;
    } else {
      program.stdin_path = file;
    }
    const ProgramResult r = support::run_program(program);
    EXPECT_EQ(r.status, 0);
    if (c.args.empty()) {
      EXPECT_NE(r.out.find("before"), std::string::npos);
      EXPECT_EQ(r.out.find("after") != std::string::npos, c.after_printed);
      // The Ctrl-Z of a file shows between the two words in caret notation.
      if (c.after_printed) {
        EXPECT_NE(r.out.find("before^Zafter"), std::string::npos);
      }
    } else {
      EXPECT_NE(r.out.find("1A 61 66 74 65 72 0A"), std::string::npos) << "every byte is dumped";
    }
  }
}

// /proc/self/mem opens, but its first read fails: the job is finished as for an empty file of
// the same name, "Can't read" follows it, no later file is printed, and the status is 2. (As
// standard input it would be the memory of the program's parent before its exec: no error.)
TEST_F(Programs, ReadErrorFinishesTheJobAndEndsTheRunWithStatusTwo) {
  dir_.write("mem", "");
  struct Case {
    const char* name;
    std::vector<std::string> args;
    std::vector<std::string> as_if;  // the run printed: an empty file in the failing one's place
    std::string progress;            // the standard build's progress lines
  };
  const Case cases[] = {
      {"a file", {"/proc/self/mem"}, {"mem"}, "\n    Printing...    /proc/self/mem"},
      {"a file between two",
       {"a.txt", "/proc/self/mem", "b.txt"},
       {"a.txt", "mem"},
       "\n    Printing...    a.txt\n    Printing...    /proc/self/mem"},
      {"a dump", {"-d2", "/proc/self/mem"}, {"-d2", "mem"}, "\n    Printing...    /proc/self/mem"},
  };
  for (const Case& c : cases) {
    for (const char* binary : {FOLIOSET_BIN, FOLIOSET_SILENT_BIN}) {
      SCOPED_TRACE(std::string(c.name) + " " + binary);
      const bool silent = std::string(binary) == FOLIOSET_SILENT_BIN;
      const ProgramResult result = run(binary, c.args, dir_.path());
      const ProgramResult as_if = run(FOLIOSET_SILENT_BIN, c.as_if, dir_.path());
      EXPECT_EQ(result.status, 2);
      ASSERT_EQ(as_if.status, 0);
      EXPECT_BYTES_EQ(as_if.out, result.out);
      const std::string message = "\nCan't read /proc/self/mem: Input/output error\n";
      EXPECT_EQ(result.err, silent ? message : kBanner + c.progress + message);
    }
  }
}

}  // namespace
