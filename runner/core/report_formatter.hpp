// The one event interface that every output format implements.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "runner/core/check.hpp"

namespace runner {

struct IoError {
    std::string message;
};

// The outcome of a write: written, or the error that stopped it. It tests true when the write
// failed, so `if (IoStatus error = write(...)) return error;` hands the failure on; a caller
// that drops one says so with a (void) cast.
class [[nodiscard]] IoStatus {
public:
    IoStatus() = default;  // written
    // Implicit, so that a write answers `return IoError{...};`.
    IoStatus(IoError error) : error_(std::move(error)) {}
    explicit operator bool() const { return error_.has_value(); }  // true: failed
    // The error; only when failed.
    const IoError& operator*() const { return *error_; }
    const IoError* operator->() const { return &*error_; }

private:
    std::optional<IoError> error_;
};

enum class ResultKind { Ok, Failed, FailedWithMessage, Ignored, Measured, FailedByTimeLimit };

struct BenchSummary {
    std::uint64_t median_ns = 0;
    std::uint64_t deviation_ns = 0;
    std::optional<std::uint64_t> mib_per_second;
    std::chrono::nanoseconds total{0};
};

struct CheckResult {
    ResultKind kind = ResultKind::Ok;
    std::string message;  // FailedWithMessage only
    BenchSummary bench;   // Measured only
};

struct CompletedCheck {
    CheckDescriptor descriptor;
    CheckResult result;
    std::optional<std::chrono::nanoseconds> exec_time;
    std::string output;  // captured bytes, possibly not valid UTF-8
};

// A check kept for the run's end: its descriptor in the registry, which outlives the run.
struct ReportedCheck {
    const CheckDescriptor* descriptor = nullptr;
    std::string output;
};

struct RunState {
    std::uint64_t total = 0;
    std::uint64_t passed = 0;
    std::uint64_t failed = 0;
    std::uint64_t ignored = 0;
    std::uint64_t measured = 0;
    std::uint64_t filtered_out = 0;
    std::chrono::nanoseconds elapsed{0};
    std::vector<ReportedCheck> failures;
    std::vector<ReportedCheck> not_failures;
    std::vector<ReportedCheck> ignores;
    std::vector<ReportedCheck> time_failures;
};

struct RunStart {
    std::uint64_t check_count = 0;
    std::optional<std::uint64_t> shuffle_seed;
};

struct DiscoveryCounts {
    std::uint64_t tests = 0;
    std::uint64_t benchmarks = 0;
    std::uint64_t ignored = 0;
};

// Called by the coordinating thread only, in this order: run_started; per check check_started,
// maybe check_timed_out, check_finished (completion order); run_finished. Listing mode has
// discovery_started, check_discovered, discovery_finished. References live for the call only.
class ReportFormatter {
public:
    virtual ~ReportFormatter() = default;
    virtual IoStatus run_started(const RunStart& start) = 0;
    virtual IoStatus check_started(const CheckDescriptor& check) = 0;
    virtual IoStatus check_timed_out(const CheckDescriptor& check) = 0;
    virtual IoStatus check_finished(const CompletedCheck& check, const RunState& state) = 0;
    // true: no failure
    [[nodiscard]] virtual std::variant<bool, IoError> run_finished(const RunState& state) = 0;
    virtual IoStatus discovery_started() = 0;
    virtual IoStatus check_discovered(const CheckDescriptor& check, std::string_view kind_word) = 0;
    virtual IoStatus discovery_finished(const DiscoveryCounts& counts) = 0;
    // Whether what check_finished writes may wait to go out with the next event in one write: set
    // while checks run one at a time, where the next event follows at once (the next check's
    // start), before any check code runs. A process that ends meanwhile writes what is held first.
    virtual void hold_check_results(bool) {}
};

}  // namespace runner
