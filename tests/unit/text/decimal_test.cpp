/*
 * Feeds text::read_decimal a table of texts and upper limits and compares the three fields of each
 * reading. The limit is inclusive: under UINT32_MAX, 4294967295 is read and 4294967296 is
 * TooLarge.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>

#include "text/decimal.hpp"

namespace {

using text::DecimalProblem;

constexpr std::uint64_t u64_max = UINT64_MAX;

struct DecimalCase {
    std::string text;
    std::uint64_t max;
    // Each row sets either value or problem and leaves the other std::nullopt.
    std::optional<std::uint64_t> value;
    std::optional<DecimalProblem> problem;
    bool has_non_digit;
};

// The runner names the first problem met; the engine calls any text with a non-digit malformed,
// even past an overflow. Both read from these three fields.
TEST(Decimal, ReportsTheNumberOrTheFirstProblemAndAnyNonDigit) {
    // One leading plus is allowed but needs a digit after it, so "+" is an InvalidDigit without
    // any non-digit, while the second sign of "++1" does count as one. A minus is a non-digit even
    // in front, and leading zeros are accepted.
    const DecimalCase cases[] = {
        {"0", u64_max, 0, std::nullopt, false},
        {"+42", u64_max, 42, std::nullopt, false},
        {"007", u64_max, 7, std::nullopt, false},
        {"18446744073709551615", u64_max, u64_max, std::nullopt, false},
        {"4294967295", UINT32_MAX, UINT32_MAX, std::nullopt, false},
        {"", u64_max, std::nullopt, DecimalProblem::Empty, false},
        {"+", u64_max, std::nullopt, DecimalProblem::InvalidDigit, false},
        {"++1", u64_max, std::nullopt, DecimalProblem::InvalidDigit, true},
        {"-1", u64_max, std::nullopt, DecimalProblem::InvalidDigit, true},
        {" 1", u64_max, std::nullopt, DecimalProblem::InvalidDigit, true},
        {"1 ", u64_max, std::nullopt, DecimalProblem::InvalidDigit, true},
        {"1_000", u64_max, std::nullopt, DecimalProblem::InvalidDigit, true},
        {"\xef\xbc\x91" /* fullwidth 1 */, u64_max, std::nullopt, DecimalProblem::InvalidDigit, true},
        {"18446744073709551616", u64_max, std::nullopt, DecimalProblem::TooLarge, false},
        {"4294967296", UINT32_MAX, std::nullopt, DecimalProblem::TooLarge, false},
        {"99999999999999999999999", u64_max, std::nullopt, DecimalProblem::TooLarge, false},
        // Overflow first, a non-digit later: both are told.
        {"18446744073709551616x", u64_max, std::nullopt, DecimalProblem::TooLarge, true},
        {"x18446744073709551616", u64_max, std::nullopt, DecimalProblem::InvalidDigit, true},
    };
    for (const auto& [input, max, value, problem, has_non_digit] : cases) {
        // The quotes make an empty text and spaces at either end visible in the trace.
        SCOPED_TRACE("\"" + input + "\" up to " + std::to_string(max));
        const text::DecimalReading reading = text::read_decimal(input, max);
        EXPECT_EQ(reading.value, value);
        EXPECT_EQ(reading.problem, problem);
        EXPECT_EQ(reading.has_non_digit, has_non_digit);
    }
}

}  // namespace
