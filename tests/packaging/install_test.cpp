// The install step and the Debian package as a user meets them: cmake --install into a fresh
// prefix, and cpack -G DEB looked at through dpkg-deb.
#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "tools.h"

namespace {

namespace fs = std::filesystem;
using packaging::run_tool;

void install_into(const std::string& prefix) {
  const support::ProgramResult result =
      run_tool(CMAKE_BIN, {"--install", BUILD_DIR, "--prefix", prefix});
  ASSERT_EQ(result.status, 0) << result.out << result.err;
}

// What a program writes for a short text on standard input, at a fixed date.
support::ProgramResult print_hello(const std::string& program) {
  support::ProgramRun run;
  run.binary = program;
  run.stdin_pipe = "hello\n";
  return support::run_program(run);
}

std::string man1(const std::string& name) {
  return std::string(INSTALL_MANDIR) + "/man1/" + name + MAN_SUFFIX;
}

TEST(Install, PutsEveryFileUnderThePrefix) {
  support::TempDir prefix;
  ASSERT_NO_FATAL_FAILURE(install_into(prefix.path()));
  EXPECT_EQ(packaging::files_below(prefix.path()), packaging::expected_files());

  // Each name holds its own program, which works from its new place.
  for (const auto& [name, built] :
       {std::pair{"folioset", FOLIOSET_BIN}, std::pair{"folioset.silent", FOLIOSET_SILENT_BIN}}) {
    SCOPED_TRACE(name);
    const std::string installed = prefix.path() + "/" + INSTALL_BINDIR + "/" + name;
    const support::ProgramResult from_prefix = print_hello(installed);
    const support::ProgramResult from_build = print_hello(built);
    EXPECT_EQ(from_prefix.status, 0);
    EXPECT_EQ(from_prefix.out, from_build.out);
    EXPECT_EQ(from_prefix.err, from_build.err);
  }

  // folioset.silent's page is a relative link, so the prefix can be moved.
  EXPECT_EQ(fs::read_symlink(prefix.path() + "/" + man1("folioset.silent")).string(),
            "folioset" + std::string(MAN_SUFFIX));
}

TEST(Install, ManReadsTheInstalledManual) {
  if (!*MAN_BIN) GTEST_SKIP() << "man is not installed";
  support::TempDir prefix;
  ASSERT_NO_FATAL_FAILURE(install_into(prefix.path()));
  for (const std::string name : {"folioset", "folioset.silent"}) {
    SCOPED_TRACE(name);
    const support::ProgramResult page = run_tool(MAN_BIN, {"-l", prefix.path() + "/" + man1(name)});
    EXPECT_EQ(page.status, 0);
    EXPECT_EQ(page.err, "");
    EXPECT_TRUE(page.out.find("FOLIOSET(1)") != std::string::npos) << page.out;
    EXPECT_TRUE(page.out.find("EXIT STATUS") != std::string::npos) << page.out;
  }
}

// The control fields of a package, from dpkg-deb --field.
std::map<std::string, std::string> control_fields(const std::string& deb) {
  const support::ProgramResult result = run_tool(DPKG_DEB_BIN, {"--field", deb});
  EXPECT_EQ(result.status, 0) << result.err;
  std::map<std::string, std::string> fields;
  std::istringstream lines(result.out);
  std::string key;
  for (std::string line; std::getline(lines, line);) {
    const std::size_t colon = line.find(": ");
    if (!line.empty() && line[0] != ' ' && colon != std::string::npos) {
      key = line.substr(0, colon);
      fields[key] = line.substr(colon + 2);
    } else if (!key.empty()) {
      fields[key] += "\n" + line;
    }
  }
  return fields;
}

// dpkg-deb --contents without the directories: path (from the root, no "./") to its line.
std::map<std::string, std::string> package_files(const std::string& deb) {
  const support::ProgramResult result = run_tool(DPKG_DEB_BIN, {"--contents", deb});
  EXPECT_EQ(result.status, 0) << result.err;
  std::map<std::string, std::string> files;
  std::istringstream lines(result.out);
  for (std::string line; std::getline(lines, line);) {
    // "-rwxr-xr-x root/root 43536 2026-01-01 00:00 ./usr/bin/folioset"
    const std::size_t path = line.find(" ./");
    if (line.empty() || line[0] == 'd' || path == std::string::npos) continue;
    std::string name = line.substr(path + 3);
    name = name.substr(0, name.find(" -> "));
    files[name] = line;
  }
  return files;
}

// Whether `text` holds `word` as a word of its own: "JIS" is not named by "Shift-JIS", nor
// "folioset" by "folioset-view".
bool names_word(const std::string& text, const std::string& word) {
  const auto part_of_word = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_';
  };
  for (std::size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    if ((at == 0 || !part_of_word(text[at - 1])) &&
        (end == text.size() || !part_of_word(text[end]))) {
      return true;
    }
  }
  return false;
}

// The packages of a build: cpack -G DEB makes folioset, and folioset-view where the viewer is
// built, each holding its part of an install under /usr.
TEST(DebianPackage, HoldsTheInstalledFilesAndDependsOnTheProgramsLibraries) {
  if (!*DPKG_DEB_BIN) GTEST_SKIP() << "dpkg-deb is not installed";
  support::TempDir out;
  const support::ProgramResult cpack = run_tool(
      CPACK_BIN,
      {"-G", "DEB", "--config", std::string(BUILD_DIR) + "/CPackConfig.cmake", "-B", out.path()});
  ASSERT_EQ(cpack.status, 0) << cpack.out << cpack.err;
  std::map<std::string, std::string> debs;  // package name to file
  for (const fs::directory_entry& entry : fs::directory_iterator(out.path())) {
    if (entry.path().extension() == ".deb") {
      debs[control_fields(entry.path().string())["Package"]] = entry.path().string();
    }
  }
  std::vector<std::string> names;
  for (const auto& [name, deb] : debs) names.push_back(name);
  std::vector<std::string> packages = {"folioset"};
  if (packaging::kHaveViewer) packages.push_back("folioset-view");
  EXPECT_EQ(names, packages) << cpack.out;

  for (const auto& [package, deb] : debs) {
    SCOPED_TRACE(package);
    std::map<std::string, std::string> fields = control_fields(deb);
    EXPECT_EQ(fields["Version"], std::string(PACKAGE_VERSION) + "-1");
    EXPECT_EQ(fs::path(deb).filename().string(),
              package + "_" + fields["Version"] + "_" + fields["Architecture"] + ".deb");
    // dpkg-shlibdeps (dpkg-dev) computes the dependencies from the programs; the C++ runtime is
    // linked into folioset's, and the filter adds libcups.
    std::vector<std::string> libraries = {"libc6"};
    if (package == "folioset" && packaging::kHaveCupsFilter) libraries.push_back("libcups2");
    // The preview's kanji need a Japanese font, which no library of it names.
    if (package == "folioset-view") {
      libraries.push_back(
          "fonts-ipafont-mincho | fonts-ipafont-gothic | fonts-noto-cjk | fonts-vlgothic");
    }
    for (const std::string& library : libraries) {
      EXPECT_TRUE(fields["Depends"].find(library) != std::string::npos)
          << "Depends should name " << library << "; it is: " << fields["Depends"];
    }
    EXPECT_TRUE(fields["Description"].find('\n') != std::string::npos)
        << "a summary and a long description: " << fields["Description"];
    // The long description names every input code and what the package holds: its programs
    // (and the filter), the PPD, the manual; in lines of 80 columns at most.
    std::vector<std::string> words = {"ASCII", "Shift-JIS", "EUC", "JIS", "UTF-8", "manual"};
    for (const std::string& name : packaging::expected_files(package)) {
      if (name.find("/bin/") != std::string::npos || name.find("/filter/") != std::string::npos) {
        words.push_back(fs::path(name).filename().string());
      }
      if (fs::path(name).extension() == ".ppd") words.push_back("PPD");
    }
    for (const std::string& word : words) {
      EXPECT_TRUE(names_word(fields["Description"], word))
          << "the description should name " << word << ": " << fields["Description"];
    }
    std::istringstream description(fields["Description"]);
    for (std::string line; std::getline(description, line);) {
      EXPECT_LE(line.size(), 80u) << line;
    }

    // The same files as an install under /usr, owned by root, the programs executable.
    const std::map<std::string, std::string> files = package_files(deb);
    std::vector<std::string> installed;
    for (const auto& [name, line] : files) installed.push_back(name);
    std::vector<std::string> expected;
    for (const std::string& name : packaging::expected_files(package)) {
      expected.push_back("usr/" + name);
    }
    EXPECT_EQ(installed, expected);
    for (const auto& [name, line] : files) {
      if (name.find("/bin/") != std::string::npos || name.find("/filter/") != std::string::npos) {
        EXPECT_EQ(line.rfind("-rwxr-xr-x root/root ", 0), 0u) << line;
      }
    }
  }
  ASSERT_TRUE(debs.count("folioset"));
  const std::string& deb = debs["folioset"];
  const std::map<std::string, std::string> files = package_files(deb);
  const auto link = files.find("usr/" + man1("folioset.silent"));
  ASSERT_NE(link, files.end());
  EXPECT_TRUE(link->second.find(" -> folioset" + std::string(MAN_SUFFIX)) != std::string::npos)
      << link->second;

  // The stripped programs in the package print exactly what the built ones print.
  support::TempDir root;
  const support::ProgramResult extract = run_tool(DPKG_DEB_BIN, {"-x", deb, root.path()});
  ASSERT_EQ(extract.status, 0) << extract.err;
  for (const auto& [name, built] :
       {std::pair{"folioset", FOLIOSET_BIN}, std::pair{"folioset.silent", FOLIOSET_SILENT_BIN}}) {
    SCOPED_TRACE(name);
    const support::ProgramResult packaged =
        print_hello(root.path() + "/usr/" + INSTALL_BINDIR + "/" + name);
    const support::ProgramResult from_build = print_hello(built);
    EXPECT_EQ(packaged.status, 0);
    EXPECT_EQ(packaged.out, from_build.out);
    EXPECT_EQ(packaged.err, from_build.err);
  }
  // The packaged PPD finds its filter where CUPS looks for it.
  if (packaging::kHaveCupsFilter && *CUPSTESTPPD_BIN) {
    const std::string ppd = root.path() + "/usr/share/ppd/folioset/folioset-lips.ppd";
    const support::ProgramResult test = run_tool(CUPSTESTPPD_BIN, {"-R", root.path(), ppd});
    EXPECT_EQ(test.status, 0) << test.out << test.err;
  }
}

}  // namespace
