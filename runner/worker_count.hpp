// How many checks run at once.
#pragma once

#include <cstddef>
#include <optional>

#include "runner/core/run_settings.hpp"

namespace runner {

// `test_threads`, else `thread_variable` (the count CHECK_THREADS gave, see
// read_thread_count), else the processors this process may run on (at least 1).
std::size_t worker_count(const RunSettings& settings, std::optional<std::size_t> thread_variable);

}  // namespace runner
