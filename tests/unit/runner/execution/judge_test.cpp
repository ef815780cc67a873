/*
 * Covers how a body's ending becomes a result. judge compares the ending with what the descriptor
 * says about failing and words the message when the two disagree; apply_time_limit may then turn
 * an Ok result into a time-limit failure. Both are called directly with made-up endings and
 * durations, so no check body runs and no real time is measured.
 */
#include "runner/execution/judge.hpp"

#include <gtest/gtest.h>

#include <string>

namespace runner {
namespace {

using How = BodyEnding::How;

CheckDescriptor must_fail(ShouldFail should_fail) {
    CheckDescriptor check;
    check.name = "check";
    check.source_path = "tests/file";
    check.start_line = 12;
    check.start_col = 4;
    check.should_fail = should_fail;
    return check;
}

// One row of the table: an expectation and an ending go in, a kind and a message come out. The
// message is empty wherever the kind alone tells the outcome.
struct Case {
    const char* what;
    ShouldFail should_fail;
    BodyEnding ending;
    ResultKind kind;
    std::string message;
};

TEST(Judge, FollowsTheShouldFailTable) {
    const ShouldFail no{};
    const ShouldFail yes{ShouldFailMode::Yes, {}};
    const ShouldFail with_text{ShouldFailMode::YesWithText, "boom"};
    // With plain yes, a payload of either sort satisfies the check. With a text, the payload must
    // be text and contain it anywhere, so \"a boom here\" passes for \"boom\". Payloads are quoted
    // and escaped in the message, so the quotes and the newline of the \"bang\" row come out as
    // backslash sequences on one line.
    const Case cases[] = {
        {"passes", no, {How::Completed, {}}, ResultKind::Ok, ""},
        {"fails", no, {How::TextPayload, "x"}, ResultKind::Failed, ""},
        {"fails with any payload", no, {How::OtherPayload, "int"}, ResultKind::Failed, ""},
        {"must fail and does", yes, {How::TextPayload, "x"}, ResultKind::Ok, ""},
        {"must fail with non-text", yes, {How::OtherPayload, "int"}, ResultKind::Ok, ""},
        {"must fail but passes",
         yes,
         {How::Completed, {}},
         ResultKind::FailedWithMessage,
         "test did not panic as expected at tests/file:12:4"},
        {"text found", with_text, {How::TextPayload, "a boom here"}, ResultKind::Ok, ""},
        {"text missing",
         with_text,
         {How::TextPayload, "a \"bang\"\n"},
         ResultKind::FailedWithMessage,
         "panic did not contain expected string\n      panic message: \"a \\\"bang\\\"\\n\"\n"
         " expected substring: \"boom\""},
        {"payload not text",
         with_text,
         {How::OtherPayload, "std::vector<int>"},
         ResultKind::FailedWithMessage,
         "expected panic with string value,\n found non-string value: `std::vector<int>`\n"
         "     expected substring: \"boom\""},
        {"text expected but passes",
         with_text,
         {How::Completed, {}},
         ResultKind::FailedWithMessage,
         "test did not panic as expected at tests/file:12:4"},
    };
    // SCOPED_TRACE adds the row's description to a failed expectation, which otherwise would not
    // say which row it came from.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CheckResult result = judge(must_fail(c.should_fail), c.ending);
        EXPECT_EQ(result.kind, c.kind);
        EXPECT_EQ(result.message, c.message);
    }
}

TEST(Judge, NoLocationWithoutASourcePath) {
    CheckDescriptor check = must_fail({ShouldFailMode::Yes, {}});
    check.source_path = "";
    // A default BodyEnding is judged as a body that completed, and with an empty source path the
    // \"at file:line:column\" part is left out.
    EXPECT_EQ(judge(check, {}).message, "test did not panic as expected");
}

TEST(TimeLimit, OnlyAnOkResultAtOrPastTheCriticalTimeFails) {
    using std::chrono::milliseconds;
    // The limits themselves keep their defaults, so the numbers below depend on them: 1000 ms is
    // critical for an integration check and 100 ms for a unit check.
    TimeOptions options;
    options.error_on_excess = true;
    const auto limited = [&](ResultKind kind, CheckKind check_kind, milliseconds time) {
        return apply_time_limit({kind, {}, {}}, check_kind, time, options).kind;
    };
    // The limit is inclusive: 999 ms still passes and 1000 ms fails.
    EXPECT_EQ(limited(ResultKind::Ok, CheckKind::Integration, milliseconds(999)), ResultKind::Ok);
    EXPECT_EQ(limited(ResultKind::Ok, CheckKind::Integration, milliseconds(1000)),
              ResultKind::FailedByTimeLimit);
    EXPECT_EQ(limited(ResultKind::Ok, CheckKind::Unit, milliseconds(100)), ResultKind::FailedByTimeLimit);
    // A check of unknown kind has no limit to exceed.
    EXPECT_EQ(limited(ResultKind::Ok, CheckKind::Unknown, milliseconds(1000)), ResultKind::Ok);
    // A result that has already failed keeps its own kind, however long the check took.
    EXPECT_EQ(limited(ResultKind::Failed, CheckKind::Unit, milliseconds(5000)), ResultKind::Failed);
    options.error_on_excess = false;
    EXPECT_EQ(limited(ResultKind::Ok, CheckKind::Unit, milliseconds(5000)), ResultKind::Ok);
}

}  // namespace
}  // namespace runner
