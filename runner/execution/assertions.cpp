/*
 * Words the assertion messages and raises them: an assertion that does not hold composes its text
 * and passes it to fail(), which attaches a stack trace if one was requested and throws.
 */
#include "runner/execution/assertions.hpp"

#include "runner/execution/failure_report.hpp"

namespace runner {

std::string equality_message(std::string_view left, std::string_view right) {
    // The two labels are padded to the same width, so both values begin in the same column and
    // differences line up.
    std::string message = "assertion `left == right` failed\n  left: ";
    message.append(left);
    message.append("\n right: ");
    message.append(right);
    return message;
}

std::string flag_message(std::string_view field, bool expected) {
    std::string message = expected ? "assertion failed: " : "assertion failed: !";
    message.append(field);
    return message;
}

std::string pattern_message(std::string_view condition) {
    return "assertion failed: " + std::string(condition);
}

void fail(std::string message, FailureLocation where) {
    Failure failure(std::move(message), std::move(where));
    // Here the check's frames are still on the stack; by the time the report is written, the
    // failure has unwound them.
    if (backtrace_requested()) failure.set_trace(check_stack_trace());
    throw failure;
}

// Compares with the wanted value, so expected = false raises when the flag is true.
void assert_flag(bool value, bool expected, std::string_view field, FailureLocation where) {
    if (value != expected) fail(flag_message(field, expected), std::move(where));
}

void assert_pattern(bool holds, std::string_view condition, FailureLocation where) {
    if (!holds) fail(pattern_message(condition), std::move(where));
}

}  // namespace runner
