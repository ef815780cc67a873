/*
 * Picks the checks that a run or a listing works on. select_checks puts the registry through the
 * name filters, the skips and the remaining settings, keeping registry order, and only then takes
 * one shard of what is left. The selection holds pointers into the registry, which must outlive
 * it.
 */
#include "runner/execution/selection.hpp"

#include <algorithm>

namespace runner {

bool matches_any(std::string_view name, std::span<const std::string> patterns, MatchMode mode) {
    return std::any_of(patterns.begin(), patterns.end(), [&](const std::string& pattern) {
        // In substring mode an empty pattern matches every name.
        return mode == MatchMode::Exact ? name == pattern : name.find(pattern) != std::string_view::npos;
    });
}

namespace {

// Round-robin over the selection order, so the shards of one selection are disjoint and
// together hold all of it, whatever the number of shards.
void keep_shard(std::vector<const CheckDescriptor*>& checks, const Shard& shard) {
    std::vector<const CheckDescriptor*> share;
    share.reserve(checks.size() / shard.total + 1);
    for (std::size_t position = 0; position < checks.size(); ++position) {
        // With 7 checks and a total of 3, index 0 keeps positions 0, 3 and 6, and index 1 keeps 1
        // and 4; total must not be zero.
        if (position % shard.total == shard.index) share.push_back(checks[position]);
    }
    checks = std::move(share);
}

}  // namespace

Selection select_checks(std::span<const CheckDescriptor> registry, const RunSettings& settings) {
    const MatchMode mode = settings.exact ? MatchMode::Exact : MatchMode::Substring;
    Selection selection;
    selection.ignore_cleared = settings.run_ignored != RunIgnored::No;
    selection.checks.reserve(registry.size());
    for (const CheckDescriptor& check : registry) {
        if (!settings.filters.empty() && !matches_any(check.name, settings.filters, mode)) continue;
        if (!settings.skip.empty() && matches_any(check.name, settings.skip, mode)) continue;
        if (settings.exclude_should_fail && check.should_fail.mode != ShouldFailMode::No) continue;
        if (settings.run_ignored == RunIgnored::Only && !check.ignore) continue;
        selection.checks.push_back(&check);
    }
    if (settings.shard) keep_shard(selection.checks, *settings.shard);
    // Checks left to other shards count too: 10 registered, 6 matching and 3 kept here give 7.
    selection.filtered_out = registry.size() - selection.checks.size();
    return selection;
}

}  // namespace runner
