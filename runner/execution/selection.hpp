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

// The chosen checks point into the registry, which outlives the run: nothing of a check is copied
// for a selection.
struct Selection {
    std::vector<const CheckDescriptor*> checks;
    std::uint64_t filtered_out = 0;
    // --ignored and --include-ignored: the chosen checks run as if none were ignored.
    bool ignore_cleared = false;

    // The check as the run sees it.
    CheckDescriptor at(std::size_t position) const { return as_run(*checks[position]); }
    CheckDescriptor as_run(const CheckDescriptor& check) const {
        CheckDescriptor seen = check;
        if (ignore_cleared) seen.ignore = false;
        return seen;
    }
};

// Filters, then skips, then the should-fail exclusion, then the ignored handling, then the
// test farm's shard (the other shards' checks count as filtered out). Benchmarks
// stay benchmarks here; whether they are measured is the run's business.
Selection select_checks(std::span<const CheckDescriptor> registry, const RunSettings& settings);

}  // namespace runner
