// What a benchmark body is handed: it calls iter() with the routine to time.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "runner/execution/check.hpp"
#include "runner/execution/report_formatter.hpp"

namespace runner {

class Bencher {
public:
    enum class Mode { Once, Measure };
    explicit Bencher(Mode mode) : mode_(mode) {}

    // Once: the routine runs a single time, as a plain check. Measure: it runs repeatedly and
    // each run is timed.
    template <class Routine>
    void iter(Routine&& routine) {
        if (mode_ == Mode::Once) {
            routine();
            return;
        }
        const auto started = std::chrono::steady_clock::now();
        while (samples_.size() < max_samples &&
               (samples_.size() < min_samples ||
                std::chrono::steady_clock::now() - started < budget)) {
            const auto before = std::chrono::steady_clock::now();
            routine();
            samples_.push_back(std::chrono::steady_clock::now() - before);
        }
    }

    void set_bytes(std::uint64_t bytes) { bytes_ = bytes; }
    BenchSummary summary() const;

private:
    static constexpr std::size_t min_samples = 10;
    static constexpr std::size_t max_samples = 10000;
    static constexpr std::chrono::milliseconds budget{300};

    Mode mode_;
    std::vector<std::chrono::nanoseconds> samples_;
    std::uint64_t bytes_ = 0;
};

}  // namespace runner
