// Whole jobs against saved printer streams: tests/golden/<area>/<case>.args holds the
// arguments, one a line; <case>.in, when present, is piped to standard input; <case>.out is the
// expected standard output of both programs, <case>.err the standard build's messages and
// <case>.status the exit status (0 when absent). The programs run in the area's folder, so the
// arguments name files beside the case. FOLIOSET_UPDATE_GOLDEN=1 rewrites .out and .err.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/bytes.h"
#include "support/process.h"

namespace {

namespace fs = std::filesystem;

struct GoldenCase {
  fs::path dir;
  std::string name;
};

std::vector<GoldenCase> discover() {
  std::vector<GoldenCase> cases;
  for (const auto& entry : fs::recursive_directory_iterator(GOLDEN_DIR)) {
    if (entry.path().extension() == ".args") {
      cases.push_back({entry.path().parent_path(), entry.path().stem().string()});
    }
  }
  std::sort(cases.begin(), cases.end(), [](const GoldenCase& a, const GoldenCase& b) {
    return a.dir.string() + a.name < b.dir.string() + b.name;
  });
  return cases;
}

std::vector<std::string> read_args(const fs::path& path) {
  std::vector<std::string> args;
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) args.push_back(line);
  return args;
}

class Golden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(Golden, BothProgramsWriteTheSavedStream) {
  const GoldenCase& golden = GetParam();
  const fs::path base = golden.dir / golden.name;
  auto with = [&](const char* extension) { return fs::path(base.string() + extension); };

  support::ProgramRun run;
  run.args = read_args(with(".args"));
  run.cwd = golden.dir.string();
  if (fs::exists(with(".in"))) run.stdin_pipe = support::read_file(with(".in"));
  const int expected_status =
      fs::exists(with(".status")) ? std::stoi(support::read_file(with(".status"))) : 0;

  run.binary = FOLIOSET_BIN;
  const support::ProgramResult standard = support::run_program(run);
  run.binary = FOLIOSET_SILENT_BIN;
  const support::ProgramResult silent = support::run_program(run);

  if (std::getenv("FOLIOSET_UPDATE_GOLDEN") != nullptr) {
    std::ofstream(with(".out"), std::ios::binary) << standard.out;
    std::ofstream(with(".err"), std::ios::binary) << standard.err;
  }
  EXPECT_EQ(standard.status, expected_status);
  EXPECT_EQ(silent.status, expected_status);
  EXPECT_BYTES_EQ(support::read_file(with(".out")), standard.out);
  EXPECT_BYTES_EQ(standard.out, silent.out) << "the silent build must print the same stream";
  if (fs::exists(with(".err"))) {
    EXPECT_EQ(support::read_file(with(".err")), standard.err);
  }
}

std::string case_name(const ::testing::TestParamInfo<GoldenCase>& info) {
  std::string name = info.param.dir.filename().string() + "_" + info.param.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
}

INSTANTIATE_TEST_SUITE_P(Cases, Golden, ::testing::ValuesIn(discover()), case_name);
GTEST_ALLOW_UNINSTANTIATED_PARAMETERIZED_TEST(Golden);

}  // namespace
