// The command line's options: each one changes the run's settings in place.
#pragma once

#include <cstddef>
#include <span>
#include <string_view>

#include "job/settings.h"

namespace job {

enum class OptionOutcome {
  APPLIED,  // the settings hold the option
  HELP,     // -h, -H or -?: the usage text is asked for
  INVALID,  // an unknown option, a value out of range, or -t with no title
};

struct OptionResult {
  OptionOutcome outcome;
  std::size_t last;  // the position of the last argument the option used
};

// Applies the option at args[position]. A letter is matched in either case.
OptionResult apply_option(JobSettings& settings, std::span<const std::string_view> args,
                          std::size_t position);

}  // namespace job
