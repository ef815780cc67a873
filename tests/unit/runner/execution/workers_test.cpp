/*
 * Follows a single check through the worker layer. run_check runs a body on the calling thread and
 * returns its result, output and time; start_check does so on a thread of its own and delivers the
 * outcome over a CompletionChannel under the slot number it was given. Captures tie the two
 * together: a thread's output goes to the capture installed on it, and a helper thread has to be
 * handed that capture. The channel is also tested alone, with one sender and with several.
 */
#include "runner/execution/workers.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "runner/execution/capture.hpp"
#include "runner/execution/thread_identity.hpp"

namespace runner {
namespace {

// The location 7:4 shows up in reports when a body gives none of its own, and the kind Unit
// decides which time limits apply.
CheckDescriptor check_of(CheckFn body) {
    CheckDescriptor check;
    check.name = "a_check";
    check.source_path = "tests/here";
    check.start_line = 7;
    check.start_col = 4;
    check.kind = CheckKind::Unit;
    check.body = {BodyKind::Check, body, nullptr};
    return check;
}

// Writes to both streams so that the expected \"out err\" shows them sharing one capture in the
// order written.
BodyOutcome prints_and_passes() {
    std::cout << "out ";
    std::cerr << "err";
    return {};
}

BodyOutcome raises() {
    throw Failure("it broke", {"tests/here", 9, 13});
}
BodyOutcome raises_non_text() {
    throw 3.5;
}
// Returning text is the other way to fail; an empty outcome means the check passed.
BodyOutcome returns_text() {
    return "returned failure";
}

BodyOutcome helper_thread_prints() {
    // current_capture() is evaluated here, on the check's thread, before the helper starts. Called
    // inside the lambda it would ask for the capture of the helper, which has none until
    // ScopedCapture installs this one.
    std::thread helper([capture = current_capture()] {
        const ScopedCapture inherit(capture);
        std::cout << "helper";
    });
    // The helper must be done before the body returns, or its text could arrive after the check's
    // output was collected.
    helper.join();
    return {};
}

class RunCheck : public testing::Test {
protected:
    void SetUp() override { route_standard_streams(); }
};

TEST_F(RunCheck, CapturesWhatTheCheckAndItsHelpersPrint) {
    EXPECT_EQ(run_check(check_of(prints_and_passes), {}).output, "out err");
    EXPECT_EQ(run_check(check_of(helper_thread_prints), {}).output, "helper");
    const CompletedCheck completed = run_check(check_of(prints_and_passes), {});
    EXPECT_EQ(completed.result.kind, ResultKind::Ok);
    EXPECT_FALSE(completed.exec_time.has_value()) << "timed only when asked";
}

TEST_F(RunCheck, AFailureReportLandsInTheCapture) {
    // The check runs on the test's own thread, so the name the report shows is set here by hand
    // and cleared afterwards to keep it from later tests.
    set_thread_display_name("a_check");
    const CompletedCheck completed = run_check(check_of(raises), {});
    set_thread_display_name({});
    EXPECT_EQ(completed.result.kind, ResultKind::Failed);
    EXPECT_TRUE(completed.output.starts_with("\nthread 'a_check' ("));
    EXPECT_NE(completed.output.find(") panicked at tests/here:9:13:\nit broke\n"), std::string::npos);
}

TEST_F(RunCheck, ReturnedTextAndNonTextPayloadsFail) {
    const CompletedCheck returned = run_check(check_of(returns_text), {});
    EXPECT_EQ(returned.result.kind, ResultKind::Failed);
    // Returned text carries no location, so the report falls back to where the check is declared,
    // 7:4, unlike the 9:13 that raises() supplies.
    EXPECT_NE(returned.output.find("panicked at tests/here:7:4:\nreturned failure\n"), std::string::npos);

    CheckDescriptor with_text = check_of(raises_non_text);
    // Expecting a text makes the type of the payload matter: a thrown double can't contain \"x\",
    // and the message names its type instead.
    with_text.should_fail = {ShouldFailMode::YesWithText, "x"};
    const CompletedCheck other = run_check(with_text, {});
    EXPECT_EQ(other.result.kind, ResultKind::FailedWithMessage);
    EXPECT_NE(other.result.message.find("found non-string value: `double`"), std::string::npos);
}

BodyOutcome raises_with_nul() {
    throw Failure(std::string("before\0after", 12), {"tests/here", 9, 13});
}

// The payload travels with its length: text after a NUL byte is judged and reported too.
TEST_F(RunCheck, APayloadWithANulByteIsJudgedWhole) {
    CheckDescriptor found = check_of(raises_with_nul);
    // The expected text spans the NUL, so it is found only if both it and the payload keep their
    // full length; a payload cut short would be just \"before\".
    found.should_fail = {ShouldFailMode::YesWithText, std::string_view("e\0aft", 5)};
    const CompletedCheck ok = run_check(found, {});
    EXPECT_EQ(ok.result.kind, ResultKind::Ok) << ok.result.message;
    // 15 bytes: colon and newline, 6 letters, the NUL, 5 letters and the last newline.
    EXPECT_NE(ok.output.find(std::string(":\nbefore\0after\n", 15)), std::string::npos);

    CheckDescriptor missing = check_of(raises_with_nul);
    // Begins with the NUL, so if it were cut there it would be empty and found in any payload.
    // Judged whole, it is missing, because the payload goes on with \"after\".
    missing.should_fail = {ShouldFailMode::YesWithText, std::string_view("\0later", 6)};
    const CompletedCheck failed = run_check(missing, {});
    EXPECT_EQ(failed.result.kind, ResultKind::FailedWithMessage);
    EXPECT_EQ(failed.result.message,
              "panic did not contain expected string\n"
              "      panic message: \"before\\0after\"\n"
              " expected substring: \"\\0later\"");
}

TEST_F(RunCheck, TimesAndLimitsWhenAsked) {
    TimeOptions limits;
    limits.error_on_excess = true;
    // With both thresholds at zero, any measured time is at or past the critical one, so the
    // outcome does not depend on the machine's speed. check_of makes a unit check, which is why
    // the unit limits are the ones set.
    limits.unit = {std::chrono::nanoseconds(0), std::chrono::nanoseconds(0)};
    const CompletedCheck completed = run_check(check_of(prints_and_passes), {true, limits, false});
    ASSERT_TRUE(completed.exec_time.has_value());
    EXPECT_EQ(completed.result.kind, ResultKind::FailedByTimeLimit);
}

TEST_F(RunCheck, WithoutCaptureNothingIsKept) {
    // With capture off the text goes to the real streams, so the test framework's own redirection
    // has to be in place before the check runs and is read afterwards.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const CompletedCheck completed = run_check(check_of(prints_and_passes), {false, {}, false});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "out ");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "err");
    EXPECT_EQ(completed.output, "");
}

TEST(CompletionChannel, DeliversInOrderAndGivesUpAtTheDeadline) {
    CompletionChannel channel;
    // A deadline that has already come makes the call a mere look: the channel is empty, so it
    // returns nothing instead of waiting.
    EXPECT_FALSE(channel.receive_until(std::chrono::steady_clock::now()).has_value());
    std::thread producer([&] {
        for (std::size_t slot = 0; slot < 3; ++slot) channel.send({slot, {}});
    });
    for (std::size_t slot = 0; slot < 3; ++slot) {
        // Without a deadline the call waits as long as it takes, so it does not matter whether the
        // producer has sent anything yet.
        const auto message = channel.receive_until(std::nullopt);
        ASSERT_TRUE(message.has_value());
        EXPECT_EQ(message->slot, slot);
    }
    producer.join();
}

// The receiver sleeps only while nothing was sent: a wake-up lost between its look and its sleep
// would leave this test waiting for ever.
TEST(CompletionChannel, ManySendersNeverLeaveTheReceiverAsleep) {
    CompletionChannel channel;
    constexpr std::size_t senders = 4;
    constexpr std::size_t each = 2000;
    std::vector<std::thread> threads;
    for (std::size_t sender = 0; sender < senders; ++sender) {
        threads.emplace_back([&channel, sender] {
            // The slot holds both sender and sequence number: message 5 of sender 2 is 2 * 2000 +
            // 5 = 4005, and the receiver gets them back as 4005 / 2000 = 2 and 4005 % 2000 = 5.
            for (std::size_t sent = 0; sent < each; ++sent) channel.send({sender * each + sent, {}});
        });
    }
    std::vector<std::size_t> next(senders, 0);
    for (std::size_t received = 0; received < senders * each; ++received) {
        // Every other look with a deadline already near, so the timed wait is woken too.
        const auto deadline =
            received % 2 ? std::optional(std::chrono::steady_clock::now() + std::chrono::microseconds(50))
                         : std::nullopt;
        // The short deadline may pass with nothing received. The loop after it then waits without
        // one, so each round takes exactly one message and the count of rounds matches the 8000
        // sent.
        std::optional<WorkerMessage> message = channel.receive_until(deadline);
        while (!message) message = channel.receive_until(std::nullopt);
        const std::size_t sender = message->slot / each;
        ASSERT_LT(sender, senders);
        EXPECT_EQ(message->slot % each, next[sender]++) << "each sender's messages arrive in order";
    }
    for (std::thread& thread : threads) thread.join();
    // After as many receives as sends nothing may be left over, which rules out a message
    // delivered twice.
    EXPECT_FALSE(channel.receive_until(std::chrono::steady_clock::now()).has_value());
}

TEST(StartCheck, RunsOnANamedThreadAndArrivesOnTheChannel) {
    route_standard_streams();
    // Static, because a lambda without captures can still reach them; the body needs to be such a
    // lambda to serve as a CheckFn.
    static std::string seen_name;
    static std::size_t seen_stack = 0;
    const CheckFn body = []() -> BodyOutcome {
        // Linux limits a thread's name to 15 bytes and a terminating NUL, hence 16.
        char name[16] = {};
        ::pthread_getname_np(::pthread_self(), name, sizeof name);
        seen_name = name;
        pthread_attr_t attributes;
        if (::pthread_getattr_np(::pthread_self(), &attributes) == 0) {
            ::pthread_attr_getstacksize(&attributes, &seen_stack);
            ::pthread_attr_destroy(&attributes);
        }
        std::cout << thread_display_name();
        return {};
    };
    CheckDescriptor check = check_of(body);
    check.name = "a_rather_long_check_name";
    const auto channel = std::make_shared<CompletionChannel>();
    WorkerStack stack(default_worker_stack_size);
    WorkerTasks tasks;
    const StartedCheck started = start_check(check, {}, channel, 5, stack, tasks);
    const auto message = channel->receive_until(std::nullopt);
    // The worker is joined before seen_name and seen_stack are read, so its writes to these plain
    // variables are complete.
    if (started.thread) platform::join_thread(*started.thread);
    ASSERT_TRUE(message.has_value());
    EXPECT_EQ(message->slot, 5u);
    EXPECT_EQ(message->outcome.output, "a_rather_long_check_name") << "reports keep the full name";
    EXPECT_EQ(seen_name, "a_rather_long_c") << "the system keeps 15 bytes";
    EXPECT_EQ(seen_stack, 2u * 1024 * 1024);
}

// Tasks are handed from check to check, but a capture that a finished check's helper still holds
// stays that check's: what the helper writes later never shows in the next check's output.
CaptureHandle left_with_a_helper;
TEST(StartCheck, NextCheckNeverGetsACaptureAHelperStillHolds) {
    route_standard_streams();
    const auto channel = std::make_shared<CompletionChannel>();
    WorkerStack stack(default_worker_stack_size);
    WorkerTasks tasks;
    // Runs one check to its end and hands its task back through tasks.keep, so that the next
    // start_check can take it up again. The task is given back only after the join, when the
    // thread can no longer be using it. The outcome is fetched last; by then it is already waiting
    // in the channel.
    const auto run = [&](CheckFn body, std::size_t slot) {
        StartedCheck started = start_check(check_of(body), {}, channel, slot, stack, tasks);
        if (started.thread) platform::join_thread(*started.thread, &stack.kept());
        if (started.task) tasks.keep(std::move(started.task));
        return channel->receive_until(std::nullopt)->outcome.output;
    };
    EXPECT_EQ(run(
                  []() -> BodyOutcome {
                      // Keeping the handle past the end of the body plays the part of a helper
                      // thread that outlives its check.
                      left_with_a_helper = current_capture();
                      std::cout << "first";
                      return {};
                  },
                  0),
              "first");
    EXPECT_EQ(run(
                  []() -> BodyOutcome {
                      // Writes to the first check's capture while the second is running. If both
                      // shared one buffer, \" late\" would turn up in the second output.
                      left_with_a_helper->append(" late");
                      std::cout << "second";
                      return {};
                  },
                  1),
              "second");
    // Only the late text is left: \"first\" was already taken out when that check's output was
    // collected, and \"second\" never went in here.
    EXPECT_EQ(left_with_a_helper->take(), " late");
    // Drops the last outside handle, after which a further check must still get just its own
    // output.
    left_with_a_helper.reset();
    EXPECT_EQ(run(prints_and_passes, 2), "out err");
}

}  // namespace
}  // namespace runner
