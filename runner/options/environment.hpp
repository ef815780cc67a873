// The environment variables the option parser reads, each only where it matters.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "runner/core/run_settings.hpp"
#include "runner/options/runner_options.hpp"

namespace runner {

inline constexpr std::string_view nocapture_variable = "CHECK_NOCAPTURE";
inline constexpr std::string_view shuffle_variable = "CHECK_SHUFFLE";
inline constexpr std::string_view shuffle_seed_variable = "CHECK_SHUFFLE_SEED";
inline constexpr std::string_view unit_time_variable = "CHECK_TIME_UNIT";
inline constexpr std::string_view integration_time_variable = "CHECK_TIME_INTEGRATION";
inline constexpr std::string_view doc_time_variable = "CHECK_TIME_DOC";
inline constexpr std::string_view unstable_gate_variable = "CHECK_UNSTABLE";

// Set to anything but "0": on.
bool switch_variable_on(const EnvLookup& env, std::string_view name);

// The following stop the runner (throw runner::Failure) on an unusable value.
std::optional<std::uint64_t> read_seed_variable(const EnvLookup& env);
// Thresholds of one kind: `fallback` when the variable is not set.
TimeThreshold read_time_variable(const EnvLookup& env, std::string_view name, TimeThreshold fallback);

}  // namespace runner
