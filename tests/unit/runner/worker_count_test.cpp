/*
 * Checks how the worker count is settled: the option wins, then the CHECK_THREADS variable, then a
 * default of at least 1. A lookup made by the test replaces the real environment, and an unusable
 * value must end in a Failure.
 */
#include "runner/worker_count.hpp"

#include <gtest/gtest.h>

#include "runner/core/check.hpp"
#include "runner/options/environment_reading.hpp"

#include <optional>
#include <string>

namespace runner {
namespace {

EnvLookup threads_variable(std::optional<std::string> value) {
    // The value is captured by copy, so the lookup outlives the parameter.
    return [value](std::string_view name) -> std::optional<std::string> {
        return name == "CHECK_THREADS" ? value : std::nullopt;
    };
}

// The count as the runner settles it: the variable read after the options, then the count.
std::size_t worker_count(const RunSettings& settings, const EnvLookup& env) {
    // The qualified name picks the function in runner, not this helper.
    return runner::worker_count(settings, read_thread_count(env, settings));
}

TEST(WorkerCount, OptionThenVariableThenProcessors) {
    RunSettings settings;
    EXPECT_GE(worker_count(settings, threads_variable(std::nullopt)), 1u);
    EXPECT_EQ(worker_count(settings, threads_variable("+3")), 3u);
    EXPECT_EQ(worker_count(settings, threads_variable("12")), 12u);
    settings.test_threads = 2;
    // A "0" would be refused if it were read.
    EXPECT_EQ(worker_count(settings, threads_variable("0")), 2u) << "the variable is not read";
}

TEST(WorkerCount, AnUnusableVariableStopsTheRunner) {
    // An empty value counts as set, so it is refused too.
    for (const std::string value : {"0", "abc", "-1", "", "3x", " 3", "+"}) {
        SCOPED_TRACE(value);
        try {
            (void)worker_count({}, threads_variable(value));
            ADD_FAILURE() << "accepted";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.what(), "CHECK_THREADS is `" + value + "`, should be a positive integer.");
        }
    }
}

}  // namespace
}  // namespace runner
