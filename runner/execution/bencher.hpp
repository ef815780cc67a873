// What a benchmark body is handed: it calls iter() with the routine to time.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "runner/core/check.hpp"
#include "runner/core/report_formatter.hpp"

namespace runner {

class Bencher {
public:
    enum class Mode { Once, Measure };
    explicit Bencher(Mode mode) : mode_(mode) {}

    // Once: the routine runs a single time, as a plain check. Measure: it runs in batches, each
    // long enough for the clock to resolve it, until the time budget is spent; every batch gives
    // one sample of the time per iteration.
    template <class Routine>
    void iter(Routine&& routine) {
        if (mode_ == Mode::Once) {
            routine();
            return;
        }
        using Clock = std::chrono::steady_clock;
        std::uint64_t batch = 1;
        const auto started = Clock::now();
        while (samples_.size() < max_samples &&
               (samples_.size() < min_samples || Clock::now() - started < budget)) {
            const auto before = Clock::now();
            for (std::uint64_t i = 0; i < batch; ++i) routine();
            const std::chrono::nanoseconds took = Clock::now() - before;
            total_ += took;
            if (took < min_batch_time && batch < max_batch) {
                batch *= 2;  // still finding the batch size: not a sample
                continue;
            }
            samples_.push_back(static_cast<double>(took.count()) / static_cast<double>(batch));
        }
    }

    // Bytes one iteration handles, for a throughput in the summary.
    void set_bytes(std::uint64_t bytes) { bytes_ = bytes; }
    // Median and deviation (median distance from the median) of the samples, in nanoseconds per
    // iteration; the total is all the time spent in the routine.
    BenchSummary summary() const;

private:
    static constexpr std::size_t min_samples = 10;
    static constexpr std::size_t max_samples = 1000;
    static constexpr std::chrono::milliseconds budget{300};
    static constexpr std::chrono::microseconds min_batch_time{100};
    static constexpr std::uint64_t max_batch = std::uint64_t{1} << 24;

    Mode mode_;
    std::vector<double> samples_;
    std::chrono::nanoseconds total_{0};
    std::uint64_t bytes_ = 0;
};

}  // namespace runner
