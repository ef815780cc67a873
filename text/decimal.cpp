/*
 * Reads an optional "+" and ASCII digits into an unsigned number, or records what stopped it. The
 * scan runs on after an overflow, so a non-digit further along still sets its flag while the first
 * problem stands.
 */
#include "text/decimal.hpp"

namespace text {

DecimalReading read_decimal(std::string_view text, std::uint64_t max) {
    DecimalReading reading;
    if (text.empty()) {
        reading.problem = DecimalProblem::Empty;
        return reading;
    }
    const std::string_view digits = text.front() == '+' ? text.substr(1) : text;
    if (digits.empty()) {
        reading.problem = DecimalProblem::InvalidDigit;
        return reading;
    }
    std::uint64_t value = 0;
    for (const char c : digits) {
        if (c < '0' || c > '9') {
            reading.has_non_digit = true;
            if (!reading.problem) reading.problem = DecimalProblem::InvalidDigit;
            return reading;
        }
        // Past an overflow only a non-digit is still news.
        if (reading.problem) continue;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // Tested before multiplying: with max 255 and value 25, a digit 5 gives 250 / 10 = 25 and
        // passes, while 6 gives 249 / 10 = 24 and is too large.
        if (value > (max - digit) / 10) {
            reading.problem = DecimalProblem::TooLarge;
        } else {
            value = value * 10 + digit;
        }
    }
    if (!reading.problem) reading.value = value;
    return reading;
}

}  // namespace text
