// Which checks of a registry a run (or a listing) takes, in registry order.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "runner/core/check.hpp"
#include "runner/core/run_settings.hpp"

namespace runner {

enum class MatchMode { Substring, Exact };

// Byte-wise and case-sensitive: equal (Exact) or containing the pattern (Substring).
bool matches_any(std::string_view name, std::span<const std::string> patterns, MatchMode mode);

struct Selection {
    std::vector<CheckDescriptor> checks;
    std::uint64_t filtered_out = 0;
};

// Filters, then skips, then the should-fail exclusion, then the ignored handling, then the
// test farm's shard (the other shards' checks count as filtered out). Benchmarks
// stay benchmarks here; whether they are measured is the run's business.
Selection select_checks(std::span<const CheckDescriptor> registry, const RunSettings& settings);

}  // namespace runner
