/*
 * Checks that decimal_seconds turns nanosecond counts into plain decimal seconds, with no exponent
 * for very small or very large values and no trailing zeros.
 */
#include "runner/reports/json_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace runner {
namespace {

TEST(JsonText, DurationsAreShortestRoundTripWithoutExponent) {
    using std::chrono::nanoseconds;
    const struct {
        nanoseconds duration;
        std::string written;
    } cases[] = {
        {nanoseconds(0), "0"},
        {nanoseconds(2'000'000'000), "2"},
        {nanoseconds(1'500'000), "0.0015"},
        {nanoseconds(1), "0.000000001"},  // would be 1e-09 with an exponent
        {nanoseconds(123'456'789), "0.123456789"},
        {nanoseconds(100'000'000'000'000), "100000"},  // would be 1e+05
        {nanoseconds(4'000'000), "0.004"},
        {nanoseconds(100'000'000), "0.1"},
    };
    for (const auto& [duration, written] : cases) {
        SCOPED_TRACE(written);
        const std::string text = decimal_seconds(duration);
        EXPECT_EQ(text, written);
        // Parsing the text must give back exactly the same double, so a shortened form that loses
        // precision fails here even if it looks right.
        EXPECT_EQ(std::stod(text), std::chrono::duration<double>(duration).count());
    }
}

}  // namespace
}  // namespace runner
