// Shared by the packaging tests: running the system's tools and listing what was installed.
#pragma once

#include <string>
#include <vector>

#include "support/process.h"

namespace packaging {

// Runs a tool with the given arguments, standard input from /dev/null, in the C locale.
support::ProgramResult run_tool(const std::string& binary, std::vector<std::string> args);

// The files that an install puts below its prefix, relative to it, sorted: both programs and
// the manual under each program's name.
std::vector<std::string> expected_files();

// The files and links below root (not the directories), relative to it, sorted.
std::vector<std::string> files_below(const std::string& root);

}  // namespace packaging
