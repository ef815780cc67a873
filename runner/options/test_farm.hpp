// The environment that a test farm gives the programs it runs: a shard of the selection, a JUnit
// file besides the console report, a marker that tells a crash from a result, and a filter.
#pragma once

#include <string_view>

#include "runner/core/run_settings.hpp"
#include "runner/options/runner_options.hpp"

namespace runner {

inline constexpr std::string_view total_shards_variable = "TEST_TOTAL_SHARDS";
inline constexpr std::string_view shard_index_variable = "TEST_SHARD_INDEX";
inline constexpr std::string_view shard_status_file_variable = "TEST_SHARD_STATUS_FILE";
inline constexpr std::string_view junit_file_variable = "XML_OUTPUT_FILE";
inline constexpr std::string_view premature_exit_file_variable = "TEST_PREMATURE_EXIT_FILE";
inline constexpr std::string_view farm_filter_variable = "TESTBRIDGE_TEST_ONLY";

// Adds what the variables ask for to `settings` (the filter joins the command line's filters).
// None set: `settings` stay as they are. Stops the runner (throws runner::Failure) when the
// shard variables do not name a shard, or the filter is not valid UTF-8.
void read_test_farm_variables(const EnvLookup& env, RunSettings& settings);

}  // namespace runner
