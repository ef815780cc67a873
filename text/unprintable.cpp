#include "text/unprintable.hpp"

#include <algorithm>
#include <iterator>

#include "text/unprintable_ranges.hpp"

namespace text {
namespace {

constexpr bool ranges_ascend_apart() {
    for (std::size_t i = 1; i < std::size(unprintable_ranges); ++i) {
        if (unprintable_ranges[i - 1].last + 1 >= unprintable_ranges[i].first) return false;
    }
    return std::all_of(std::begin(unprintable_ranges), std::end(unprintable_ranges),
                       [](const CodePointRange& range) { return range.first <= range.last; });
}
// The binary search below is only right on sorted, disjoint ranges.
static_assert(ranges_ascend_apart());

}  // namespace

bool is_unprintable(char32_t code_point) {
    if (code_point > 0x10FFFF) return true;
    // The first range that ends at or after the code point is the only one that can hold it.
    const auto range =
        std::lower_bound(std::begin(unprintable_ranges), std::end(unprintable_ranges), code_point,
                         [](const CodePointRange& r, char32_t c) { return r.last < c; });
    return range != std::end(unprintable_ranges) && range->first <= code_point;
}

}  // namespace text
