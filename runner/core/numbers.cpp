/*
 * Parses digits one by one, checking each against the limit before adding it.
 */
#include "runner/core/numbers.hpp"

namespace runner {

std::variant<std::uint64_t, NumberError> parse_decimal(std::string_view text, std::uint64_t max) {
    if (text.empty()) return NumberError{"cannot parse integer from empty string"};
    std::string_view digits = text.front() == '+' ? text.substr(1) : text;
    if (digits.empty()) return NumberError{"invalid digit found in string"};
    // Left to right, the first problem met is the one reported.
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') return NumberError{"invalid digit found in string"};
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying, since the product itself could wrap. With max 255 and value
        // 25, digit 5 compares 25 with 25 and passes; digit 6 compares 25 with 24 and is refused.
        if (value > (max - digit) / 10) return NumberError{"number too large to fit in target type"};
        value = value * 10 + digit;
    }
    return value;
}

}  // namespace runner
