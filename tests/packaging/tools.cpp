/*
 * Gives the packaging tests a fixed way to run system tools and two lists to compare: what an
 * install should put below its prefix and what it did. run_tool passes a binary and its arguments
 * to support::run_program with a fixed environment. expected_files builds its list from the
 * configured install directories and build flags; files_below walks a real tree. Both give paths
 * relative to the root and sorted, so the two lists compare entry by entry.
 */
#include "tools.h"

#include <algorithm>
#include <filesystem>

namespace packaging {

support::ProgramResult run_tool(const std::string& binary, std::vector<std::string> args) {
  support::ProgramRun run;
  run.binary = binary;
  run.args = std::move(args);
  // The C locale and an 80-column width make man render the same text on every machine.
  run.env = {"LC_ALL=C", "MANWIDTH=80"};
  return support::run_program(run);
}

std::vector<std::string> expected_files(const std::string& package) {
  const std::string bin = std::string(INSTALL_BINDIR) + "/";
  const std::string man = std::string(INSTALL_MANDIR) + "/man";
  const std::string share = std::string(INSTALL_DATAROOTDIR) + "/";
  // ".1.gz" or ".1" for a page of section 8
  std::string man8_suffix = MAN_SUFFIX;
  // Index 1 is the section digit after the dot, so ".1.gz" becomes ".8.gz"; MAN_SUFFIX needs at
  // least two characters.
  man8_suffix[1] = '8';
  std::vector<std::string> files;
  if (package.empty() || package == "folioset") {
    files.insert(files.end(),
                 {bin + "folioset", bin + "folioset.silent", man + "1/folioset" + MAN_SUFFIX,
                  man + "1/folioset.silent" + MAN_SUFFIX, share + "doc/folioset/copyright"});
    if (packaging::kHaveCupsFilter) {
      files.insert(files.end(), {std::string(CUPS_SERVERBIN) + "/filter/folioset-cups",
                                 share + "ppd/folioset/folioset-lips.ppd",
                                 man + "8/folioset-cups" + man8_suffix});
    }
  }
  if ((package.empty() || package == "folioset-view") && packaging::kHaveViewer) {
    files.insert(files.end(), {bin + "folioset-view", man + "1/folioset-view" + MAN_SUFFIX,
                               share + "doc/folioset-view/copyright"});
  }
  std::sort(files.begin(), files.end());
  return files;
}

std::vector<std::string> files_below(const std::string& root) {
  namespace fs = std::filesystem;
  std::vector<std::string> files;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root)) {
    // is_directory follows links, so without the is_symlink test a link to a directory would be
    // left out.
    if (entry.is_symlink() || !entry.is_directory()) {
      files.push_back(entry.path().lexically_relative(root).string());
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace packaging
