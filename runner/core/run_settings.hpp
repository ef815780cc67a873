// The run settings: filled from the command line and environment, read-only during a run.
#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "runner/core/check.hpp"

namespace runner {

enum class RunIgnored { No, Include, Only };
enum class ColourChoice { Auto, Always, Never };
enum class OutputFormat { Pretty, Terse, Json, Junit };

struct TimeThreshold {
    std::chrono::nanoseconds warn;
    std::chrono::nanoseconds critical;
};

struct TimeOptions {
    bool error_on_excess = false;
    TimeThreshold unit{std::chrono::milliseconds(50), std::chrono::milliseconds(100)};
    TimeThreshold integration{std::chrono::milliseconds(500), std::chrono::milliseconds(1000)};
    TimeThreshold doc{std::chrono::milliseconds(500), std::chrono::milliseconds(1000)};
    TimeThreshold unknown{std::chrono::seconds(60), std::chrono::seconds(120)};
};

// The thresholds that apply to a check of `kind`.
const TimeThreshold& threshold_for(const TimeOptions& options, CheckKind kind);

// The stack of every worker thread unless CHECK_MIN_STACK asks for another.
inline constexpr std::size_t default_worker_stack_size = 2 * 1024 * 1024;

// A test farm's share of the selection: every `total`-th check, beginning with the `index`-th.
struct Shard {
    std::uint64_t index = 0;
    std::uint64_t total = 1;
};

struct RunSettings {
    bool list = false;
    std::vector<std::string> filters;
    bool exact = false;
    std::vector<std::string> skip;
    RunIgnored run_ignored = RunIgnored::No;
    bool exclude_should_fail = false;
    bool run_checks = true;
    bool run_benchmarks = false;
    bool force_run_in_process = false;
    std::optional<std::size_t> test_threads;
    bool no_capture = false;
    bool show_output = false;
    ColourChoice color = ColourChoice::Auto;
    OutputFormat format = OutputFormat::Pretty;
    bool shuffle = false;
    std::optional<std::uint64_t> shuffle_seed;
    std::optional<TimeOptions> time_options;
    bool fail_fast = false;
    std::optional<std::string> logfile;
    // Set only by a test farm's environment (see the test-farm options).
    std::optional<Shard> shard;
    std::optional<std::string> shard_status_file;
    std::optional<std::string> junit_file;
    std::optional<std::string> premature_exit_file;
};

}  // namespace runner
