/*
 * Resolves the thread count by precedence; a count that was given is returned as it is, even zero.
 */
#include "runner/worker_count.hpp"

#include "platform/processors.hpp"

namespace runner {

std::size_t worker_count(const RunSettings& settings, std::optional<std::size_t> thread_variable) {
    if (settings.test_threads) return *settings.test_threads;
    if (thread_variable) return *thread_variable;
    return platform::available_processors();
}

}  // namespace runner
