// The order in which the selected checks start: registry order, or a seeded shuffle that gives
// the same order for the same seed and the same names.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "runner/core/check.hpp"
#include "runner/core/run_settings.hpp"

namespace runner {

// SipHash with `compression_rounds` and `finalization_rounds` (2 and 4 for SipHash-2-4).
std::uint64_t siphash(std::string_view bytes, std::uint64_t key0, std::uint64_t key1, int compression_rounds,
                      int finalization_rounds);

// SipHash-1-3 with both keys zero.
std::uint64_t shuffle_hash(std::string_view bytes);

// `shuffle_seed`, else the system time in nanoseconds when `shuffle` is set, else absent.
// Throws runner::Failure when the clock reads before 1970.
std::optional<std::uint64_t> shuffle_seed(const RunSettings& settings);

void shuffle_checks(std::vector<const CheckDescriptor*>& checks, std::uint64_t seed);

}  // namespace runner
