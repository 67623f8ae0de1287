/*
 * Runs a program in a forked child whose standard streams are redirected to files or a pipe. The
 * parent feeds the pipe, waits, then reads the captured output. TempDir supplies the scratch
 * directory for captured output and removes it on destruction.
 */
#include "support/process.h"

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

namespace support {

TempDir::TempDir() {
  // mkdtemp replaces the XXXXXX in place, so the buffer holds the created path.
  std::string pattern = (std::filesystem::temp_directory_path() / "folioset-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ignored;
  // The error_code overload keeps the destructor from throwing.
  std::filesystem::remove_all(path_, ignored);
}

std::string TempDir::write(const std::string& name, const std::string& bytes) const {
  const std::filesystem::path full = std::filesystem::path(path_) / name;
  std::filesystem::create_directories(full.parent_path());
  std::ofstream(full, std::ios::binary) << bytes;
  return full.string();
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

ProgramResult run_program(const ProgramRun& run) {
  TempDir scratch;
  // The scratch directory lives until run_program returns, after the captured files are read.
  const std::string out_path = run.stdout_path.empty() ? scratch.path() + "/out" : run.stdout_path;
  const std::string err_path = scratch.path() + "/err";
  int in_pipe[2] = {-1, -1};
  if (run.stdin_pipe && pipe(in_pipe) != 0) throw std::runtime_error("pipe failed");

  const pid_t child = fork();
  if (child < 0) throw std::runtime_error("fork failed");
  if (child == 0) {
    int in_fd;
    if (run.stdin_pipe) {
      close(in_pipe[1]);
      in_fd = in_pipe[0];
    } else {
      in_fd = open(run.stdin_path.empty() ? "/dev/null" : run.stdin_path.c_str(), O_RDONLY);
    }
    const int out_fd = open(out_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err_fd = open(err_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Setup failures exit with 126, kept apart from 127 for a failed execv.
    if (in_fd < 0 || out_fd < 0 || err_fd < 0) _exit(126);
    dup2(in_fd, 0);
    dup2(out_fd, 1);
    dup2(err_fd, 2);
    if (!run.cwd.empty() && chdir(run.cwd.c_str()) != 0) _exit(126);
    // putenv keeps the pointer, and the child's copy of `run` stays valid until execv replaces the
    // process.
    for (const std::string& entry : run.env) putenv(const_cast<char*>(entry.c_str()));
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(run.binary.c_str()));
    for (const std::string& arg : run.args) argv.push_back(const_cast<char*>(arg.c_str()));
    argv.push_back(nullptr);
    // execv returns only on failure.
    execv(run.binary.c_str(), argv.data());
    _exit(127);
  }
  // The parent writes all the input and then closes its end, so the child sees end of file.
  if (run.stdin_pipe) {
    close(in_pipe[0]);
    // The program may stop reading early (an error); ignore the broken pipe then.
    struct sigaction ignore {};
    struct sigaction previous {};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGPIPE, &ignore, &previous);
    const char* p = run.stdin_pipe->data();
    std::size_t left = run.stdin_pipe->size();
    while (left > 0) {
      const ssize_t n = write(in_pipe[1], p, left);
      // An interrupted write is retried; any other error or a zero write stops feeding.
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      p += n;
      left -= static_cast<std::size_t>(n);
    }
    close(in_pipe[1]);
    sigaction(SIGPIPE, &previous, nullptr);
  }
  int wait_status = 0;
  // The wait is retried when a signal interrupts it.
  while (waitpid(child, &wait_status, 0) < 0 && errno == EINTR) {
  }
  ProgramResult result;
  // A killed child reports 128 plus the signal, as shells do: SIGKILL gives 137.
  result.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : 128 + WTERMSIG(wait_status);
  // Output sent to stdout_path is not read back, so `out` stays empty.
  if (run.stdout_path.empty()) result.out = read_file(out_path);
  result.err = read_file(err_path);
  return result;
}

}  // namespace support
