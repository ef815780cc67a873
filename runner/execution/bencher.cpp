#include "runner/execution/bencher.hpp"

#include <algorithm>

namespace runner {

BenchSummary Bencher::summary() const {
    BenchSummary summary;
    if (samples_.empty()) return summary;
    std::vector<std::chrono::nanoseconds> sorted = samples_;
    std::sort(sorted.begin(), sorted.end());
    for (const auto sample : sorted) summary.total += sample;
    summary.median_ns = static_cast<std::uint64_t>(sorted[sorted.size() / 2].count());
    summary.deviation_ns = static_cast<std::uint64_t>((sorted.back() - sorted.front()).count() / 2);
    if (bytes_ > 0 && summary.median_ns > 0) {
        summary.mib_per_second = bytes_ * 1'000'000'000ULL / summary.median_ns / (1024 * 1024);
    }
    return summary;
}

}  // namespace runner
