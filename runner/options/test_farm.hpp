// The environment that a test farm gives the programs it runs: a shard of the selection, a JUnit
// file besides the console report, a marker that tells a crash from a result, and a filter.
#pragma once

#include "runner/core/run_settings.hpp"
#include "runner/options/runner_options.hpp"

namespace runner {

// Adds what the variables ask for to `settings` (the filter joins the command line's filters).
// None set: `settings` stay as they are. Stops the runner (throws runner::Failure) when the
// shard variables do not name a shard, or the filter is not valid UTF-8.
void read_test_farm_variables(const EnvLookup& env, RunSettings& settings);

}  // namespace runner
