#include "tools.h"

#include <algorithm>
#include <filesystem>

namespace packaging {

support::ProgramResult run_tool(const std::string& binary, std::vector<std::string> args) {
  support::ProgramRun run;
  run.binary = binary;
  run.args = std::move(args);
  run.env = {"LC_ALL=C", "MANWIDTH=80"};
  return support::run_program(run);
}

std::vector<std::string> expected_files() {
  const std::string bin = std::string(INSTALL_BINDIR) + "/";
  const std::string man1 = std::string(INSTALL_MANDIR) + "/man1/";
  std::vector<std::string> files = {bin + "folioset", bin + "folioset.silent",
                                    man1 + "folioset" + MAN_SUFFIX,
                                    man1 + "folioset.silent" + MAN_SUFFIX};
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> files_below(const std::string& root) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    if (entry.is_symlink() || !entry.is_directory()) {
      files.push_back(entry.path().lexically_relative(root).string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace packaging
