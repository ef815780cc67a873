#include "runner/options/numbers.hpp"

namespace runner {

std::variant<std::uint64_t, NumberError> parse_decimal(std::string_view text, std::uint64_t max) {
    if (text.empty()) return NumberError{"cannot parse integer from empty string"};
    std::string_view digits = text.front() == '+' ? text.substr(1) : text;
    if (digits.empty()) return NumberError{"invalid digit found in string"};
    std::uint64_t value = 0;
    bool too_large = false;
    for (const char c : digits) {
        if (c < '0' || c > '9') return NumberError{"invalid digit found in string"};
        const auto digit = static_cast<std::uint64_t>(c - '0');
        if (value > (max - digit) / 10) too_large = true;
        if (!too_large) value = value * 10 + digit;
    }
    // A bad digit anywhere wins over the size, as a reader scanning left to right would say.
    if (too_large) return NumberError{"number too large to fit in target type"};
    return value;
}

}  // namespace runner
