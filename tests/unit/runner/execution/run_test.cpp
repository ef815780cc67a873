/*
 * Runs small registries through run_checks and compares the events a recording formatter received.
 * The check bodies are plain functions that pass, throw, wait or note their stack, and the
 * formatter's callbacks show the order of starts, notices and results. Serial and parallel runs
 * are both covered, since they differ in event order and in long-running notices. Some bodies and
 * the test clock share variables at namespace scope, so a test that relies on them sets them up
 * before its run.
 */
#include "runner/execution/run.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <mutex>
#include <optional>
#include <semaphore>
#include <string>
#include <thread>
#include <vector>

#include "runner/execution/capture.hpp"
#include "runner/execution/workers.hpp"

namespace runner {
namespace {

// The check named "slow" runs until its long-running notice has been given.
std::binary_semaphore slow_may_finish{0};

// Records each event with the check's name, and what the state held when a result arrived.
class RecordingFormatter final : public ReportFormatter {
public:
    std::vector<std::string> events;
    std::vector<std::uint64_t> passed_before_result;
    RunState final_state;

    IoStatus run_started(const RunStart& start) override {
        events.push_back("run_started " + std::to_string(start.check_count));
        return {};
    }
    IoStatus check_started(const CheckDescriptor& check) override {
        events.push_back("started " + std::string(check.name));
        return {};
    }
    IoStatus check_timed_out(const CheckDescriptor& check) override {
        events.push_back("timed_out " + std::string(check.name));
        // Lets the body of \"slow\" return. Its finish can then only be recorded after this
        // notice, unless the body's 30 seconds run out first.
        if (check.name == "slow") slow_may_finish.release();
        return {};
    }
    IoStatus check_finished(const CompletedCheck& check, const RunState& state) override {
        // The kind is written as its number; the constants ok and failed further down hold the
        // same numbers as text, so expected events can be put together from them.
        events.push_back("finished " + std::string(check.descriptor.name) + " " +
                         std::to_string(static_cast<int>(check.result.kind)));
        passed_before_result.push_back(state.passed);
        return {};
    }
    std::variant<bool, IoError> run_finished(const RunState& state) override {
        events.push_back("run_finished");
        final_state = state;
        // True only when no check failed; the tests read the same answer from the verdict of
        // run_checks.
        return state.failed == 0;
    }
    IoStatus discovery_started() override { return {}; }
    IoStatus check_discovered(const CheckDescriptor&, std::string_view) override { return {}; }
    IoStatus discovery_finished(const DiscoveryCounts&) override { return {}; }
};

CheckDescriptor check(std::string_view name, CheckFn body) {
    CheckDescriptor descriptor;
    descriptor.name = name;
    descriptor.kind = CheckKind::Integration;
    descriptor.body = {BodyKind::Check, body, nullptr};
    return descriptor;
}

BodyOutcome passes() {
    return {};
}
BodyOutcome fails() {
    throw Failure("no", {"f", 1, 1});
}
// Throws instead of passing, so a check that should have been left out shows up as a failure
// rather than as one more pass.
BodyOutcome never_called() {
    throw Failure("an ignored check must not run", {"f", 1, 1});
}
BodyOutcome waits_for_its_notice() {
    // The bound only keeps a broken notice from hanging the test; the notice releases it at once.
    (void)slow_may_finish.try_acquire_for(std::chrono::seconds(30));
    return {};
}

// A clock on which the first check starts long ago and every later reading is a year on: the
// first check's notice is due at once, no later check's ever.
std::chrono::steady_clock::time_point clock_readings = {};
// Returns the stored reading and then moves it on a year, so only the first call after a reset
// gives the epoch. A test must set clock_readings back to {} before each run; otherwise the first
// check would start a year on and its notice would never be due.
std::chrono::steady_clock::time_point year_on_clock() {
    const auto reading = clock_readings;
    clock_readings = std::chrono::steady_clock::time_point{} + std::chrono::hours(24 * 365);
    return reading;
}

const std::string ok = std::to_string(static_cast<int>(ResultKind::Ok));
const std::string failed = std::to_string(static_cast<int>(ResultKind::Failed));
const std::string ignored = std::to_string(static_cast<int>(ResultKind::Ignored));

class RunChecks : public testing::Test {
protected:
    void SetUp() override { route_standard_streams(); }
    RecordingFormatter formatter;
    RunSettings settings;
    WorkerStack stack{default_worker_stack_size};
};

TEST_F(RunChecks, SerialRunReportsEachCheckBeforeStartingTheNext) {
    const CheckDescriptor registry[] = {check("a", passes), check("b", fails), check("c", passes)};
    const auto verdict = run_checks(registry, settings, 1, stack, formatter);
    EXPECT_EQ(std::get<bool>(verdict), false);
    // With one worker, each finish comes before the next start, so the whole sequence is fixed and
    // can be compared as it stands.
    EXPECT_EQ(formatter.events, (std::vector<std::string>{"run_started 3", "started a", "finished a " + ok,
                                                          "started b", "finished b " + failed, "started c",
                                                          "finished c " + ok, "run_finished"}));
    // Nothing has passed when a finishes, one has when b does, and still only one when c does,
    // because b failed.
    EXPECT_EQ(formatter.passed_before_result, (std::vector<std::uint64_t>{0, 1, 1}))
        << "the formatter sees the state before the result is counted";
    EXPECT_EQ(formatter.final_state.passed, 2u);
    EXPECT_EQ(formatter.final_state.failed, 1u);
    ASSERT_EQ(formatter.final_state.failures.size(), 1u);
    EXPECT_NE(formatter.final_state.failures[0].output.find("panicked at f:1:1:\nno\n"), std::string::npos);
}

TEST_F(RunChecks, FailFastStartsNothingAfterTheFirstFailure) {
    // The start event still announces 2 checks: the count is that of the selection, not of the
    // checks that will get to run. Check b then leaves neither a start nor a finish.
    settings.fail_fast = true;
    const CheckDescriptor registry[] = {check("a", fails), check("b", passes)};
    (void)run_checks(registry, settings, 1, stack, formatter);
    EXPECT_EQ(formatter.events, (std::vector<std::string>{"run_started 2", "started a",
                                                          "finished a " + failed, "run_finished"}));
}

TEST_F(RunChecks, IgnoredChecksNeverRun) {
    CheckDescriptor skipped = check("skipped", never_called);
    skipped.ignore = true;
    const CheckDescriptor registry[] = {skipped, check("runs", passes)};
    (void)run_checks(registry, settings, 4, stack, formatter);
    EXPECT_EQ(formatter.final_state.ignored, 1u);
    EXPECT_EQ(formatter.final_state.passed, 1u);

    RecordingFormatter nothing_runs;
    // With running switched off, the check that is not marked ignored is counted as ignored as
    // well, giving 2. Nothing failed, so the verdict is true.
    settings.run_checks = false;
    const auto verdict = run_checks(registry, settings, 4, stack, nothing_runs);
    EXPECT_TRUE(std::get<bool>(verdict));
    EXPECT_EQ(nothing_runs.final_state.ignored, 2u);
}

TEST_F(RunChecks, FailedWithMessageAddsANoteToTheOutput) {
    // The body passes although it must fail, so the judge supplies a message, and it reaches the
    // output behind \"note: \". The helper sets no source path, hence no location in the text.
    CheckDescriptor must_fail = check("must_fail", passes);
    must_fail.should_fail = {ShouldFailMode::Yes, {}};
    const CheckDescriptor registry[] = {must_fail};
    (void)run_checks(registry, settings, 1, stack, formatter);
    ASSERT_EQ(formatter.final_state.failures.size(), 1u);
    EXPECT_EQ(formatter.final_state.failures[0].output, "note: test did not panic as expected");
}

// Notes each position it is handed, on the worker, and leaves the body's ending to the runner.
class PositionHook final : public CheckHook {
public:
    void around(std::size_t position, CheckCall body) override {
        {
            // Several workers may come through here at once, so the vector needs the lock. The
            // inner scope releases it before body() is called; held any longer, it would make the
            // bodies run one after another.
            const std::lock_guard lock(mutex_);
            positions_.push_back(position);
        }
        body();
    }
    std::vector<std::size_t> positions() {
        const std::lock_guard lock(mutex_);
        // Workers reach the hook in no fixed order, so the positions are sorted to make them
        // comparable.
        std::sort(positions_.begin(), positions_.end());
        return positions_;
    }

private:
    std::mutex mutex_;
    std::vector<std::size_t> positions_;
};

TEST_F(RunChecks, TheHookRunsAroundEveryBodyWithItsRegistryPosition) {
    // A filtered selection, so that a check's place in the run differs from its place in the
    // registry; a failure raised through the hook is judged as without it.
    settings.skip = {"skipped"};
    // Leaving out position 0 moves a, b and c to places 0, 1 and 2 of the run, while the hook must
    // still be given 1, 2 and 3.
    const CheckDescriptor registry[] = {check("skipped", never_called), check("a", passes), check("b", fails),
                                        check("c", passes)};
    // The same expectations hold for a serial and a parallel run. Hook and formatter are created
    // anew for each, so nothing adds up across the two.
    for (const std::size_t workers : {1, 3}) {
        PositionHook hook;
        RecordingFormatter recorded;
        const auto verdict = run_checks(registry, settings, workers, stack, recorded, &hook);
        EXPECT_FALSE(std::get<bool>(verdict));
        EXPECT_EQ(hook.positions(), (std::vector<std::size_t>{1, 2, 3}));
        EXPECT_EQ(recorded.final_state.passed, 2u);
        ASSERT_EQ(recorded.final_state.failures.size(), 1u);
        EXPECT_NE(recorded.final_state.failures[0].output.find("panicked at f:1:1:\nno\n"),
                  std::string::npos);
    }
}

TEST_F(RunChecks, LongRunningNoticeOnceAndOnlyInParallelRuns) {
    // The body of \"slow\" blocks until the formatter is told about it, so this run must have a
    // second worker and give the notice while the check is still going.
    const CheckDescriptor registry[] = {check("slow", waits_for_its_notice), check("quick", passes)};
    clock_readings = {};
    (void)run_checks(registry, settings, 2, stack, formatter, nullptr, std::chrono::milliseconds(250),
                     year_on_clock);
    // Position of an event in the recording; an event that never came yields the size of the list,
    // which is past all others.
    const auto at = [&](const std::string& event) {
        return std::find(formatter.events.begin(), formatter.events.end(), event) - formatter.events.begin();
    };
    EXPECT_EQ(std::count(formatter.events.begin(), formatter.events.end(), "timed_out slow"), 1);
    EXPECT_EQ(std::count(formatter.events.begin(), formatter.events.end(), "timed_out quick"), 0);
    EXPECT_LT(at("timed_out slow"), at("finished slow " + ok));

    // Due at once, yet a serial run gives no notice.
    const CheckDescriptor serial_registry[] = {check("slow", passes)};
    // The serial check uses passes rather than waits_for_its_notice: with no notice to come, the
    // latter would sit out its full 30 seconds.
    RecordingFormatter serial;
    clock_readings = {};
    (void)run_checks(serial_registry, settings, 1, stack, serial, nullptr, std::chrono::milliseconds(250),
                     year_on_clock);
    EXPECT_EQ(std::count(serial.events.begin(), serial.events.end(), "timed_out slow"), 0);
}

// Guards worker_stacks, which bodies on different workers append to at the same time.
std::mutex stacks_mutex;
std::vector<std::size_t> worker_stacks;

BodyOutcome notes_its_stack() {
    // Stays 0 if the thread's attributes can't be read, which then fails the comparison at the end
    // instead of going unnoticed.
    std::size_t size = 0;
    pthread_attr_t attributes;
    if (::pthread_getattr_np(::pthread_self(), &attributes) == 0) {
        ::pthread_attr_getstacksize(&attributes, &size);
        ::pthread_attr_destroy(&attributes);
    }
    const std::lock_guard lock(stacks_mutex);
    worker_stacks.push_back(size);
    return {};
}

// Workers never read the environment: the stack size is settled once before the run, however
// many workers and runs follow, and every worker gets that stack.
TEST_F(RunChecks, EveryWorkerGetsTheStackSettledBeforeTheRun) {
    // The size is 4 * 1024 * 1024 bytes, chosen unlike the 2 MiB default so that a worker with the
    // default stack would stand out.
    WorkerStack asked(4194304);
    worker_stacks.clear();
    const CheckDescriptor registry[] = {check("a", notes_its_stack), check("b", notes_its_stack),
                                        check("c", notes_its_stack), check("d", notes_its_stack)};
    (void)run_checks(registry, settings, 3, asked, formatter);
    RecordingFormatter serial;
    (void)run_checks(registry, settings, 1, asked, serial);
    // Four checks in each of two runs make eight entries. The serial run shares the WorkerStack of
    // the parallel one and must give its checks the same size.
    EXPECT_EQ(worker_stacks, std::vector<std::size_t>(8, 4u * 1024 * 1024));
}

}  // namespace
}  // namespace runner
