// Plain decimal numbers as every part of the programs reads them: ASCII digits with an optional
// leading "+", no spaces, signs or separators, never wrapped.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <string_view>

namespace text {

enum class DecimalProblem {
    Empty,         // the text is empty
    InvalidDigit,  // a character that is not a digit, or a "+" with nothing after it
    TooLarge,      // the digits name a number above the bound
};

struct DecimalReading {
    std::optional<std::uint64_t> value;     // the number, when the text is one within the bound
    std::optional<DecimalProblem> problem;  // otherwise the first problem met, reading left to right
    // Some character after the optional "+" is not a digit, even one past an overflow: a caller
    // may rank a malformed text above a too large one.
    bool has_non_digit = false;
};

[[nodiscard]] DecimalReading read_decimal(std::string_view text,
                                          std::uint64_t max = std::numeric_limits<std::uint64_t>::max());

}  // namespace text
