// Splitting the runner's arguments into option occurrences and filters.
#pragma once

#include <array>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "runner/options/option_table.hpp"
#include "runner/options/runner_options.hpp"

namespace runner {

struct SplitArguments {
    // Per option (indexed by OptionId): one entry per occurrence, the value or empty for a flag.
    std::array<std::vector<std::string>, option_count> occurrences;
    std::vector<std::string> filters;

    bool has(OptionId id) const { return !values(id).empty(); }
    const std::vector<std::string>& values(OptionId id) const {
        return occurrences[static_cast<std::size_t>(id)];
    }
    // The value of a single-value option; call only when has(id).
    const std::string& value(OptionId id) const { return values(id).front(); }
};

// The first problem met ends the split, so a later refusal never hides an earlier one.
[[nodiscard]] std::variant<SplitArguments, OptionError> split_arguments(std::span<const std::string> args);

}  // namespace runner
