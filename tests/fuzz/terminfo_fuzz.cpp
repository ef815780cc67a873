// Arbitrary bytes as a compiled terminal description, and as a capability to expand: nothing
// may crash, read outside the input, loop, or produce more than the bounded output.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>

#include "runner/terminfo/terminfo_description.hpp"
#include "runner/terminfo/terminfo_expansion.hpp"

namespace {

using runner::console::CapabilityParameters;

constexpr std::int32_t lowest = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t highest = std::numeric_limits<std::int32_t>::max();
constexpr CapabilityParameters parameter_sets[] = {
    {2, 0, 0, 0, 0, 0, 0, 0, 0},
    {1, 1, 1, 1, 1, 1, 1, 1, 1},
    {lowest, -1, highest, 0, 7, 255, 65536, -2, 9},
};

void expand_bounded(std::string_view capability) {
    for (const CapabilityParameters& parameters : parameter_sets) {
        const auto expanded = runner::console::expand_capability(capability, parameters);
        if (expanded && expanded->size() > runner::console::max_expansion_size) __builtin_trap();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (const auto description = runner::console::read_terminfo_description(bytes)) {
        for (const auto& capability : description->strings) {
            if (capability) expand_bounded(*capability);
        }
    }
    expand_bounded(bytes);
    return 0;
}
