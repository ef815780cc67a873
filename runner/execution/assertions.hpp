// The assertions a check body makes, with their exact failure messages. Each one raises
// runner::Failure at the caller's location when it does not hold; the first failure ends the check.
#pragma once

#include <string>
#include <string_view>
#include <utility>

#include "runner/core/check.hpp"

namespace runner {

// "assertion `left == right` failed" with both sides rendered on lines of their own.
std::string equality_message(std::string_view left, std::string_view right);
// "assertion failed: setup" when the flag must be true, "assertion failed: !setup" otherwise.
std::string flag_message(std::string_view field, bool expected);
// "assertion failed: " + the source text of the condition that did not hold.
std::string pattern_message(std::string_view condition);

[[noreturn]] void fail(std::string message, FailureLocation where);

// `render` turns either side into its diagnostic text; it is called only on a mismatch.
template <class Actual, class Expected, class Render>
void assert_equal(const Actual& actual, const Expected& expected, Render&& render, FailureLocation where) {
    if (actual == expected) return;
    fail(equality_message(render(actual), render(expected)), std::move(where));
}

void assert_flag(bool value, bool expected, std::string_view field, FailureLocation where);
void assert_pattern(bool holds, std::string_view condition, FailureLocation where);

}  // namespace runner
