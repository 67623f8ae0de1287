// Entry point of folioset and folioset.silent; the two differ only in their messages.
#include <cstdlib>
#include <string_view>
#include <vector>

#include "job/driver.h"

#ifdef FOLIOSET_SILENT
constexpr job::Build kBuild = job::Build::SILENT;
#else
constexpr job::Build kBuild = job::Build::STANDARD;
#endif

int main(int argc, char** argv) {
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  lips::Sink out = lips::Sink::to_fd(1);
  lips::Sink err = lips::Sink::to_fd(2);
  job::RunIO io{out, err};
  io.source_date_epoch = std::getenv("SOURCE_DATE_EPOCH");
  return job::run(args, kBuild, io);
}
