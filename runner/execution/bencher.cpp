/*
 * Reduces a benchmark's timing samples to a median, a spread and a throughput.
 */
#include "runner/execution/bencher.hpp"

#include <algorithm>
#include <cmath>

namespace runner {

namespace {

// Sorts its own copy; the input must not be empty. {1, 2, 4, 9} gives (2 + 4) / 2 = 3.
double median_of(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t middle = values.size() / 2;
    return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

}  // namespace

BenchSummary Bencher::summary() const {
    BenchSummary summary;
    summary.total = total_;
    if (samples_.empty()) return summary;
    const double median = median_of(samples_);
    std::vector<double> distances;
    distances.reserve(samples_.size());
    for (const double sample : samples_) distances.push_back(std::abs(sample - median));
    summary.median_ns = static_cast<std::uint64_t>(std::llround(median));
    summary.deviation_ns = static_cast<std::uint64_t>(std::llround(median_of(std::move(distances))));
    if (bytes_ > 0 && median > 0) {
        // 1048576 bytes at a median of 1000000 ns give 1000 MiB/s; the cast below drops any
        // fraction.
        const double mib = static_cast<double>(bytes_) * 1e9 / median / (1024.0 * 1024.0);
        summary.mib_per_second = static_cast<std::uint64_t>(mib);
    }
    return summary;
}

}  // namespace runner
