#include "runner/worker_count.hpp"

#include <cstdint>
#include <string>

#include "platform/processors.hpp"
#include "runner/core/failure_location.hpp"
#include "text/decimal.hpp"
#include "text/utf8.hpp"

namespace runner {

constexpr std::string_view thread_count_variable = "CHECK_THREADS";

std::size_t worker_count(const RunSettings& settings, const EnvLookup& env) {
    if (settings.test_threads) return *settings.test_threads;
    const std::optional<std::string> value = env(thread_count_variable);
    if (!value) return platform::available_processors();
    if (const auto count = text::read_decimal(*value, SIZE_MAX).value; count && *count > 0) {
        return static_cast<std::size_t>(*count);
    }
    throw Failure(std::string(thread_count_variable) + " is `" + text::decode_lossy(*value) +
                      "`, should be a positive integer.",
                  runner_location());
}

}  // namespace runner
