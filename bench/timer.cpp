// Runs a command, standard input read from a file and standard output and error thrown away, and
// prints its wall time in seconds, its peak resident set in KiB and its processor time (user and
// system) in seconds, one line a run:
//   bench_timer [--repeat N] INPUT COMMAND [ARGUMENT...]
// The time runs from just before the process is started until it has been reaped. --repeat runs
// the command N times in a row, for commands that last about as long as starting them.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

extern char** environ;

namespace {

// Runs the command once and prints its line. Returns 0 when it succeeded, 127 when it could not
// be started, 1 when it failed.
int run_once(const posix_spawn_file_actions_t& actions, char** command) {
  timespec start{};
  timespec end{};
  clock_gettime(CLOCK_MONOTONIC, &start);
  pid_t pid = 0;
  const int failure = posix_spawnp(&pid, command[0], &actions, nullptr, command, environ);
  if (failure != 0) {
    std::fprintf(stderr, "bench_timer: cannot run %s: %s\n", command[0], std::strerror(failure));
    return 127;
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid, &status, 0, &usage) < 0) {
    if (errno != EINTR) {
      std::perror("bench_timer: wait4");
      return 1;
    }
  }
  clock_gettime(CLOCK_MONOTONIC, &end);

  const double seconds = static_cast<double>(end.tv_sec - start.tv_sec) +
                         static_cast<double>(end.tv_nsec - start.tv_nsec) * 1e-9;
  const auto in_seconds = [](const timeval& t) {
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) * 1e-6;
  };
  std::printf("%.6f %ld %.6f\n", seconds, usage.ru_maxrss,
              in_seconds(usage.ru_utime) + in_seconds(usage.ru_stime));
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    std::fprintf(stderr, "bench_timer: %s ended with status %d\n", command[0],
                 WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status));
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  long repeat = 1;
  int first = 1;
  if (argc > 2 && std::strcmp(argv[1], "--repeat") == 0) {
    char* end = nullptr;
    repeat = std::strtol(argv[2], &end, 10);
    if (*argv[2] == '\0' || *end != '\0' || repeat < 1) repeat = 0;
    first = 3;
  }
  if (repeat == 0 || argc < first + 2) {
    std::fprintf(stderr, "usage: bench_timer [--repeat N] INPUT COMMAND [ARGUMENT...]\n");
    return 2;
  }
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, argv[first], O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  int status = 0;
  for (long k = 0; k < repeat && status == 0; ++k) status = run_once(actions, argv + first + 1);
  posix_spawn_file_actions_destroy(&actions);
  return status;
}
