// A compiled terminfo description read from its bytes: the legacy format (magic 0432, 16-bit
// numbers) and the extended-number format (magic 01036, 32-bit numbers). A pure function, so
// every malformed file can be tried in a test without touching the file system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace runner::console {

// The capabilities the colour rules use, by their place in the standard capability order.
enum class NumberCapability : std::size_t { Colors = 13 };
enum class StringCapability : std::size_t { Sgr0 = 39, Sgr = 131, Op = 297, Setaf = 359, Setab = 360 };

// The largest description read: the extended-number format's own limit. Anything larger is
// refused before it is parsed.
inline constexpr std::size_t max_terminfo_size = 32768;

struct TerminfoDescription {
    std::vector<std::string> names;  // the '|'-separated names; the last one describes the terminal
    std::vector<bool> booleans;
    std::vector<std::optional<std::int32_t>> numbers;  // empty when absent or cancelled
    std::vector<std::optional<std::string>> strings;   // empty when absent or cancelled

    std::optional<std::int32_t> number(NumberCapability capability) const;
    std::optional<std::string_view> string(StringCapability capability) const;
};

// Empty for anything that is not a whole, well-formed description of at most max_terminfo_size
// bytes: wrong magic, truncation, negative or oversized counts, a name section without its
// terminating NUL, values other than a number or the absent and cancelled marks, a string
// offset outside the string table or a string without its NUL. The extended capability
// section that may follow the string table is not needed by the colour rules and is not read.
std::optional<TerminfoDescription> read_terminfo_description(std::string_view bytes);

}  // namespace runner::console
