// How many checks run at once.
#pragma once

#include <cstddef>

#include "runner/core/run_settings.hpp"
#include "runner/options/runner_options.hpp"

namespace runner {

// `test_threads`, else CHECK_THREADS (a positive decimal, "+" allowed; anything else throws
// runner::Failure), else the processors this process may run on (at least 1).
std::size_t worker_count(const RunSettings& settings, const EnvLookup& env);

}  // namespace runner
