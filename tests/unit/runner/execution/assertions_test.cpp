/*
 * Looks at the assertion helpers from two sides: the text they put into a Failure and whether they
 * throw at all. Equality is driven with the caller's own renderer, which lets the tests see both
 * how values are shown and whether they were rendered.
 */
#include "runner/execution/assertions.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace runner {
namespace {

std::string render_optional(const std::optional<std::string>& value) {
    return value ? "Some(\"" + *value + "\")" : "None";
}

TEST(Assertions, EqualityRendersBothSidesOnLinesOfTheirOwn) {
    try {
        assert_equal(std::optional<std::string>{}, std::optional<std::string>{"from"}, render_optional,
                     {"tests\\cli_parse", 108, 5});
        FAIL() << "a mismatch must raise";
    } catch (const Failure& failure) {
        EXPECT_STREQ(failure.what(),
                     "assertion `left == right` failed\n  left: None\n right: Some(\"from\")");
        EXPECT_EQ(failure.where().file, "tests\\cli_parse");
        EXPECT_EQ(failure.where().line, 108u);
        EXPECT_EQ(failure.where().column, 5u);
    }
}

TEST(Assertions, EqualValuesNeverRender) {
    int renders = 0;
    // The renderer counts its own calls, so a count of zero proves that equal values return before
    // any text is built.
    assert_equal(500, 500, [&](int) { return std::to_string(++renders); }, {});
    EXPECT_EQ(renders, 0);
}

TEST(Assertions, FlagAndPatternMessages) {
    EXPECT_EQ(flag_message("deferred", false), "assertion failed: !deferred");
    EXPECT_EQ(flag_message("fix", true), "assertion failed: fix");
    EXPECT_EQ(pattern_message("is<GsdSetup>(command)"), "assertion failed: is<GsdSetup>(command)");
    EXPECT_NO_THROW(assert_flag(true, true, "all", {}));
    // The value and the expected flag differ here, so it throws; in the call above they agree.
    EXPECT_THROW(assert_flag(true, false, "all", {}), Failure);
    EXPECT_NO_THROW(assert_pattern(true, "x", {}));
    EXPECT_THROW(assert_pattern(false, "x", {}), Failure);
}

}  // namespace
}  // namespace runner
