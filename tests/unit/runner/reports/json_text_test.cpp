#include "runner/reports/json_text.hpp"

#include <gtest/gtest.h>

#include <string>

namespace runner {
namespace {

TEST(JsonText, EscapesEveryControlByteAndCopiesTheRest) {
    const struct {
        std::string bytes;
        std::string written;
    } cases[] = {
        {"plain", R"("plain")"},
        {"say \"hi\" \\ now", R"("say \"hi\" \\ now")"},
        {"\b\t\n\f\r", R"("\b\t\n\f\r")"},
        {std::string("\0\x01\x1b\x1f", 4), R"("\u0000\u0001\u001b\u001f")"},
        {"\x7f", R"("\u007f")"},
        {" ~", R"(" ~")"},
        {"Grüße ✓", "\"Grüße ✓\""},                    // non-ASCII bytes unchanged
        {"bad \xff end", "\"bad \xEF\xBF\xBD end\""},  // invalid UTF-8 becomes U+FFFD
    };
    for (const auto& [bytes, written] : cases) {
        SCOPED_TRACE(bytes);
        EXPECT_EQ(json_string(bytes), written);
    }
}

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
        EXPECT_EQ(std::stod(text), std::chrono::duration<double>(duration).count());
    }
}

}  // namespace
}  // namespace runner
