// Carrying out the % codes of a parameterised terminfo capability, such as setaf's
// "\E[3%p1%dm" with 2 giving "\E[32m". Pure and bounded: whatever the capability holds, the
// work is linear in its length, the stack and the output are capped, and a code that cannot be
// carried out yields nothing rather than a guess.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runner::console {

// %p1 to %p9. Only numbers: the colour rules never pass a text.
using CapabilityParameters = std::array<std::int32_t, 9>;

inline constexpr std::size_t max_expansion_stack = 32;
inline constexpr std::size_t max_expansion_size = 4096;

// Codes: %% %c %d %o %x %X with printf flags, width and precision (%:-3d), %p1-%p9, %P and %g
// with variables a-z and A-Z (both start at 0 for each expansion), %'c' %{n}, the arithmetic,
// bit, comparison and logical operators, %i, and %? %t %e %;. Empty when a code is unknown or
// unfinished, when %s or %l asks for a text, when the stack would underflow or grow beyond
// max_expansion_stack, or when the result would exceed max_expansion_size bytes.
std::optional<std::string> expand_capability(std::string_view capability, CapabilityParameters parameters);

}  // namespace runner::console
