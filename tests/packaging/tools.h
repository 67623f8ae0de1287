// Shared by the packaging tests: running the system's tools and listing what was installed.
#pragma once

#include <string>
#include <vector>

#include "support/process.h"

namespace packaging {

// Whether this build made the CUPS filter and the viewer (and so installs them).
inline constexpr bool kHaveCupsFilter = HAVE_CUPS_FILTER;
inline constexpr bool kHaveViewer = HAVE_VIEWER;

// Runs a tool with the given arguments, standard input from /dev/null, in the C locale.
support::ProgramResult run_tool(const std::string& binary, std::vector<std::string> args);

// The files that an install puts below its prefix for a package, relative to it, sorted:
// "folioset" has both programs, the manual under each program's name and the copyright, and
// the CUPS filter, its PPD and manual where the filter is built; "folioset-view" the viewer, its
// manual and the copyright. An empty name stands for both.
std::vector<std::string> expected_files(const std::string& package = "");

// The files and links below root (not the directories), relative to it, sorted.
std::vector<std::string> files_below(const std::string& root);

}  // namespace packaging
