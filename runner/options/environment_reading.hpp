// The readings of the environment variables (see environment_table.hpp), one per moment of the
// run: each hands on plain values, so that no other part of the runner reads the environment.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "runner/core/environment_lookup.hpp"
#include "runner/core/run_settings.hpp"
#include "runner/core/terminal_env.hpp"

namespace runner {

// First in the runner's entry: CHECK_BACKTRACE set to anything but the empty text or "0".
bool backtrace_requested_by(const EnvLookup& env);

// While the options are read, each only where the option parser asks for it.
bool unstable_gate_present(const EnvLookup& env);
bool nocapture_requested(const EnvLookup& env);
bool shuffle_requested(const EnvLookup& env);
// The following stop the runner (throw runner::Failure) on an unusable value.
std::optional<std::uint64_t> read_seed_variable(const EnvLookup& env);
// The thresholds of the three kinds, unit first, then integration, then doc; a kind whose
// variable is not set keeps its default.
TimeOptions read_time_variables(const EnvLookup& env, bool error_on_excess);

// After the test farm's files are placed: CHECK_THREADS in a run without --test-threads (empty
// when it is not set, or not read: in the listing mode or with --test-threads). Stops the
// runner on a value that is not a positive decimal.
std::optional<std::size_t> read_thread_count(const EnvLookup& env, const RunSettings& settings);

// When a run's report formatter is made: NO_COLOR and the terminal variables.
ColourEnvironment read_colour_environment(const EnvLookup& env);

// When a run prepares its workers: CHECK_MIN_STACK when it holds a decimal byte count, else
// 2 MiB; never below the system's minimum.
std::size_t read_worker_stack_size(const EnvLookup& env);
// The rule of that reading for a given value (empty: not set).
std::size_t stack_size_from(const std::optional<std::string>& variable_value);

}  // namespace runner
