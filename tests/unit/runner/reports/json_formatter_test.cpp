/*
 * Drives a JsonFormatter over an in-memory sink and compares the exact text of the line each event
 * produces, field order and spacing included. In the fixture, a formatter call writes into out_
 * and line_of then takes that text, checks that it is a single terminated line, and empties the
 * sink for the next call. Because the sink is shared, a test has to consume one line before it
 * triggers the next. The last test swaps in a sink that refuses writes, to follow an error back to
 * the caller.
 */
#include "runner/reports/json_formatter.hpp"

#include <gtest/gtest.h>

#include "tests/unit/runner/reports/run_state_fixture.hpp"

namespace runner {
namespace {

using reports_test::counted;
using std::chrono::nanoseconds;

CheckDescriptor descriptor(std::string_view name) {
    CheckDescriptor check;
    check.name = name;
    check.kind = CheckKind::Integration;
    return check;
}

CompletedCheck completed(std::string_view name, ResultKind kind, std::string output = "",
                         std::optional<nanoseconds> exec_time = std::nullopt) {
    CompletedCheck check;
    check.descriptor = descriptor(name);
    check.result.kind = kind;
    check.output = std::move(output);
    check.exec_time = exec_time;
    return check;
}

class JsonFormatterTest : public testing::Test {
protected:
    // Every call must write exactly one whole line.
    std::string line_of(const IoStatus& status) {
        // A set status carries an IoError, so false here means the write succeeded.
        EXPECT_FALSE(status);
        std::string written = out_.text();
        // Emptying the sink here lets a test make many calls in a row; otherwise the next line
        // would be appended to this one and fail the single-line check.
        out_.clear();
        EXPECT_TRUE(written.ends_with('\n')) << written;
        // On empty text both sides are npos, because size() - 1 wraps around, so this check passes
        // and the ends_with check above is the one that reports a missing line.
        EXPECT_EQ(written.find('\n'), written.size() - 1) << written;
        // The expectations above do not stop the function, and pop_back on an empty string is
        // undefined, hence the guard.
        if (!written.empty()) written.pop_back();
        return written;
    }
    std::string result_line(const CompletedCheck& check) {
        return line_of(formatter_.check_finished(check, state_));
    }

    // Members are constructed in declaration order, so out_ must stay ahead of formatter_, which
    // receives it in its initializer.
    MemorySink out_;
    JsonFormatter formatter_{out_};
    RunState state_;
};

TEST_F(JsonFormatterTest, RunLines) {
    EXPECT_EQ(line_of(formatter_.run_started({43, std::nullopt})),
              R"({ "type": "suite", "event": "started", "test_count": 43 })");
    // The seed field appears only when the optional holds a value; the call above passes nullopt
    // and the field is left out altogether.
    EXPECT_EQ(line_of(formatter_.run_started({43, 7})),
              R"({ "type": "suite", "event": "started", "test_count": 43, "shuffle_seed": 7 })");
    EXPECT_EQ(line_of(formatter_.check_started(descriptor("parse_send"))),
              R"({ "type": "test", "event": "started", "name": "parse_send" })");
    EXPECT_EQ(line_of(formatter_.check_timed_out(descriptor("slow \"one\""))),
              R"({ "type": "test", "event": "timeout", "name": "slow \"one\"" })");
}

TEST_F(JsonFormatterTest, ResultLinesCarryOnlyTheFieldsThatApply) {
    EXPECT_EQ(result_line(completed("a", ResultKind::Ok)),
              R"({ "type": "test", "name": "a", "event": "ok" })");
    // A passing check's output is shown only with --show-output.
    EXPECT_EQ(result_line(completed("a", ResultKind::Ok, "printed\n")),
              R"({ "type": "test", "name": "a", "event": "ok" })");
    // The time is written in seconds: 1,500,000 ns / 1,000,000,000 = 0.0015. Without a measured
    // time, as in the calls above, the field is absent.
    EXPECT_EQ(result_line(completed("a", ResultKind::Ok, "", nanoseconds(1'500'000))),
              R"({ "type": "test", "name": "a", "event": "ok", "exec_time": 0.0015 })");
    EXPECT_EQ(
        result_line(
            completed("b", ResultKind::Failed, "\nthread 'b' panicked\x1b[0m\n", nanoseconds(2'000'000'000))),
        R"({ "type": "test", "name": "b", "event": "failed", "exec_time": 2, "stdout": "\nthread 'b' panicked\u001b[0m\n" })");
    EXPECT_EQ(result_line(completed("b", ResultKind::Failed)),
              R"({ "type": "test", "name": "b", "event": "failed" })");

    // The extra message has its own field after stdout, while the event remains plain "failed".
    CompletedCheck with_message = completed("c", ResultKind::FailedWithMessage, "out");
    with_message.result.message = "panicked after reporting success";
    EXPECT_EQ(
        result_line(with_message),
        R"({ "type": "test", "name": "c", "event": "failed", "stdout": "out", "message": "panicked after reporting success" })");
    // A duration of zero is still a value, so exec_time is written as 0 rather than omitted. The
    // empty output, by contrast, yields no stdout field.
    EXPECT_EQ(
        result_line(completed("d", ResultKind::FailedByTimeLimit, "", nanoseconds(0))),
        R"({ "type": "test", "name": "d", "event": "failed", "exec_time": 0, "reason": "time limit exceeded" })");

    EXPECT_EQ(result_line(completed("e", ResultKind::Ignored)),
              R"({ "type": "test", "name": "e", "event": "ignored" })");
    CompletedCheck ignored = completed("e", ResultKind::Ignored);
    // The C++ literal holds one backslash; the raw string below expects two because JSON escapes
    // it.
    ignored.descriptor.ignore_message = "needs a \\ network";
    EXPECT_EQ(result_line(ignored),
              R"({ "type": "test", "name": "e", "event": "ignored", "message": "needs a \\ network" })");

    CompletedCheck measured = completed("f", ResultKind::Measured);
    // A benchmark line takes its figures from the first three fields. The total of 9 ns is set to
    // show that it does not reach the line.
    measured.result.bench = {
        .median_ns = 120, .deviation_ns = 3, .mib_per_second = 42, .total = nanoseconds(9)};
    EXPECT_EQ(result_line(measured),
              R"({ "type": "bench", "name": "f", "median": 120, "deviation": 3, "mib_per_second": 42 })");
}

TEST_F(JsonFormatterTest, ShowOutputAddsThePassingChecksOutput) {
    // This second formatter writes to the same out_ as the fixture's own, so line_of can read its
    // lines too.
    JsonFormatter showing(out_, true);
    EXPECT_EQ(line_of(showing.check_finished(completed("a", ResultKind::Ok, "hi\n"), state_)),
              R"({ "type": "test", "name": "a", "event": "ok", "stdout": "hi\n" })");
    // Even with output shown, a check that printed nothing gets no stdout field instead of an
    // empty one.
    EXPECT_EQ(line_of(showing.check_finished(completed("a", ResultKind::Ok), state_)),
              R"({ "type": "test", "name": "a", "event": "ok" })");
}

TEST_F(JsonFormatterTest, RunFinishAnswersWhetherNothingFailed) {
    state_ = counted(43, 42, 1, 0, 0, 2, nanoseconds(1'250'000'000));
    // run_finished returns either a bool or an IoError, not an IoStatus. The tests therefore check
    // the answer separately and hand line_of an empty status just to read the written line.
    auto answer = formatter_.run_finished(state_);
    ASSERT_TRUE(std::holds_alternative<bool>(answer));
    EXPECT_FALSE(std::get<bool>(answer));
    EXPECT_EQ(
        line_of(IoStatus{}),
        R"({ "type": "suite", "event": "failed", "passed": 42, "failed": 1, "ignored": 0, "measured": 0, "filtered_out": 2, "exec_time": 1.25 })");

    // All 43 checks are filtered out and none ran. With zero failures that still counts as
    // success, so the event is "ok" and the answer is true.
    state_ = counted(0, 0, 0, 0, 0, 43);
    answer = formatter_.run_finished(state_);
    EXPECT_TRUE(std::get<bool>(answer));
    EXPECT_EQ(
        line_of(IoStatus{}),
        R"({ "type": "suite", "event": "ok", "passed": 0, "failed": 0, "ignored": 0, "measured": 0, "filtered_out": 43, "exec_time": 0 })");
}

TEST_F(JsonFormatterTest, ListingLines) {
    EXPECT_EQ(line_of(formatter_.discovery_started()), R"({ "type": "suite", "event": "discovery" })");
    CheckDescriptor check = descriptor("parse_setup");
    check.source_path = "tests\\cli_parse.cpp";
    check.start_line = 12;
    check.start_col = 4;
    check.end_line = 12;
    check.end_col = 15;
    // Unlike a result line, a discovery line keeps its empty fields: ignore_message is written as
    // "" when there is no message.
    EXPECT_EQ(
        line_of(formatter_.check_discovered(check, "test")),
        R"({ "type": "test", "event": "discovered", "name": "parse_setup", "ignore": false, "ignore_message": "", "source_path": "tests\\cli_parse.cpp", "start_line": 12, "start_col": 4, "end_line": 12, "end_col": 15 })");
    check.ignore = true;
    check.ignore_message = "slow";
    EXPECT_EQ(
        line_of(formatter_.check_discovered(check, "benchmark")),
        R"({ "type": "benchmark", "event": "discovered", "name": "parse_setup", "ignore": true, "ignore_message": "slow", "source_path": "tests\\cli_parse.cpp", "start_line": 12, "start_col": 4, "end_line": 12, "end_col": 15 })");
    // The total is tests plus benchmarks, 43 + 2 = 45; the ignored check is not added on top.
    EXPECT_EQ(
        line_of(formatter_.discovery_finished({.tests = 43, .benchmarks = 2, .ignored = 1})),
        R"({ "type": "suite", "event": "completed", "tests": 43, "benchmarks": 2, "total": 45, "ignored": 1 })");
}

TEST(JsonFormatter, AFailedWriteIsAnIoError) {
    // Every write reports an error, which is how a full disk would look to the formatter.
    struct FailingSink final : OutputSink {
        IoStatus write(std::string_view) override { return IoError{"No space left on device"}; }
    } out;
    JsonFormatter formatter(out);
    // True means the status holds an error, the opposite of the check in line_of.
    EXPECT_TRUE(formatter.check_started(descriptor("a")));
    EXPECT_TRUE(std::holds_alternative<IoError>(formatter.run_finished(RunState{})));
}

}  // namespace
}  // namespace runner
