// A run state holding only counters, for the report formatter tests.
#pragma once

#include <chrono>
#include <cstdint>

#include "runner/core/report_formatter.hpp"

namespace runner::reports_test {

// Counters only; the lists stay empty, as the machine-readable formatters never read them.
inline RunState counted(std::uint64_t total, std::uint64_t passed, std::uint64_t failed,
                        std::uint64_t ignored = 0, std::uint64_t measured = 0, std::uint64_t filtered_out = 0,
                        std::chrono::nanoseconds elapsed = {}) {
    RunState state;
    state.total = total;
    state.passed = passed;
    state.failed = failed;
    state.ignored = ignored;
    state.measured = measured;
    state.filtered_out = filtered_out;
    state.elapsed = elapsed;
    return state;
}

}  // namespace runner::reports_test
