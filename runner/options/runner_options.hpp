// The runner's own command line and environment, turned into run settings, help or a refusal.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>

#include "runner/core/environment_lookup.hpp"
#include "runner/core/run_settings.hpp"

namespace runner {

struct HelpShown {
    std::string text;  // to be written to standard output by the caller
};
struct OptionError {
    std::string message;  // written as "error: " + message by the caller
};
using OptionsOutcome = std::variant<RunSettings, HelpShown, OptionError>;

// `args` excludes the program name. Unusable environment values stop the runner: they throw
// runner::Failure (reported for thread "main", exit status 101).
[[nodiscard]] OptionsOutcome parse_runner_options(std::span<const std::string> args,
                                                  std::string_view program_name, const EnvLookup& env);

}  // namespace runner
