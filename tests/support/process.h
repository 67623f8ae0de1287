// Runs a built program as a user would: real arguments, standard input from a file or a pipe,
// standard output and standard error captured, and the exit status.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace support {

struct ProgramResult {
  int status = -1;  // exit status, or 128 + signal number
  std::string out;
  std::string err;
};

struct ProgramRun {
  std::string binary;
  std::vector<std::string> args;
  // Standard input: these bytes through a pipe, or the file at stdin_path, or /dev/null.
  std::optional<std::string> stdin_pipe;
  std::string stdin_path;
  std::string cwd;          // working directory, empty for the current one
  std::string stdout_path;  // send standard output here (e.g. /dev/full) instead of capturing it
  std::vector<std::string> env = {"SOURCE_DATE_EPOCH=1700000000"};
};

ProgramResult run_program(const ProgramRun& run);

// A scratch directory removed with its contents at destruction.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  // Writes a file below the directory and returns its full path.
  std::string write(const std::string& name, const std::string& bytes) const;

 private:
  std::string path_;
};

std::string read_file(const std::string& path);

}  // namespace support
