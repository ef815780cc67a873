/*
 * Pins down the text of a failure report and the two helpers behind it: shortening source paths
 * and picking the stack frames worth showing. Reports are written into a CaptureBuffer installed
 * for the duration of one call, so a test can read exactly what one failure produced. The
 * backtrace request and the hint outlive a single report, which is why some expectations allow for
 * what earlier reports in the process did.
 */
#include "runner/execution/failure_report.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "runner/execution/capture.hpp"

namespace runner {
namespace {

TEST(FailureReport, TextHasTheFixedShape) {
    EXPECT_EQ(
        failure_report_text("parse_send", 4242, {"tests\\cli_parse", 108, 5}, "assertion failed: !deferred"),
        "\nthread 'parse_send' (4242) panicked at tests\\cli_parse:108:5:\n"
        "assertion failed: !deferred\n");
}

// Installs a fresh buffer as the current capture, lets report_failure write into it, and reads the
// buffer before the guard goes out of scope. Each call therefore returns one report and nothing
// from earlier ones.
std::string reported(std::string_view message) {
    const auto capture = std::make_shared<CaptureBuffer>();
    const ScopedCapture guard(capture);
    report_failure({"f", 1, 2}, message);
    return capture->contents();
}

// Whichever report of the process was first, a later one never repeats the hint; a report too
// long for the buffer is still whole.
TEST(FailureReport, HintAtMostOnceAndLongReportsWhole) {
    (void)reported("first");
    // The first report is thrown away because it may or may not carry the hint, depending on what
    // ran before. The second must end right after its message, so a repeated hint would make
    // ends_with fail.
    const std::string second = reported("second");
    EXPECT_TRUE(second.ends_with("panicked at f:1:2:\nsecond\n")) << second;
    const std::string long_message(2000, 'x');
    const std::string long_report = reported(long_message);
    EXPECT_TRUE(long_report.ends_with(":\n" + long_message + "\n"));
    EXPECT_TRUE(long_report.starts_with("\nthread '"));
    // The length is given because a string built from the bare literal would stop at the NUL: 6
    // bytes, the NUL and 5 more make 12.
    const std::string with_nul("before\0after", 12);
    EXPECT_TRUE(reported(with_nul).ends_with(":\n" + with_nul + "\n"));
}

// Once asked (which values ask is the environment's reading), every report carries a trace
// instead of the hint.
TEST(FailureReport, BacktraceRequestReplacesTheHint) {
    set_backtrace_requested(true);
    const std::string traced = reported("traced");
    // The request stays in force until cleared, so it is withdrawn before the expectations and
    // later tests get plain reports again.
    set_backtrace_requested(false);
    EXPECT_NE(traced.find("panicked at f:1:2:\ntraced\nstack backtrace:\n"), std::string::npos) << traced;
    EXPECT_EQ(traced.find("note: run with"), std::string::npos) << traced;
}

TEST(FailureReport, RunnerLocationsAreRelativeToTheSourceTree) {
    // Names the line directly below, where runner_location() is called, so these two statements
    // must stay next to each other.
    const std::uint32_t line = __LINE__ + 1;
    const FailureLocation where = runner_location();
    EXPECT_EQ(where.file, "tests/unit/runner/execution/failure_report_test.cpp");
    EXPECT_EQ(where.line, line);
    EXPECT_GT(where.column, 0u);

    // A path without a src directory comes back unchanged; otherwise everything up to and
    // including src/ is dropped.
    EXPECT_EQ(project_relative("runner/options/environment_reading.cpp"),
              "runner/options/environment_reading.cpp");
    EXPECT_EQ(project_relative("/home/b/src/runner/options/environment_reading.cpp"),
              "runner/options/environment_reading.cpp");
    EXPECT_EQ(project_relative("/home/b/src/elsewhere.cpp"), "elsewhere.cpp");
}

// The check's own frames are those between the runner's above (the assertion) and the runner's
// below (the worker calling the body); where files are unknown the qualified names tell.
TEST(FailureReport, CheckFramesLeaveOutTheRunner) {
    using Frame = platform::StackFrame;
    const auto functions = [](const std::vector<Frame>& frames) {
        std::vector<std::string> names;
        for (const Frame& frame : frames) names.push_back(frame.function);
        return names;
    };
    // Frames 1 and 2 are the runner's upper part and frame 5 its lower part, which leaves 3 and 4.
    // Frame 6 lies below the worker and is dropped too, although the directory of my_runner.cpp is
    // not the runner's.
    const std::vector<Frame> with_files{
        {1, "check_stack_trace", "runner/execution/failure_report.cpp", 10},
        {2, "assert_equal<int, int>", "/opt/x/include/cli_parse/runner/execution/assertions.hpp", 26},
        {3, "assert_eq<int>", "../checks/cli_parse.cpp", 76},
        {4, "parse_poll_minimal", "../checks/cli_parse.cpp", 117},
        {5, "call_body", "runner/execution/workers.cpp", 52},
        {6, "helper", "tests/my_runner.cpp", 3},
    };
    EXPECT_EQ(functions(check_frames(with_files)),
              (std::vector<std::string>{"assert_eq<int>", "parse_poll_minimal"}));

    // Frame 2 belongs to the runner despite the return type in front of its name. Frame 3 mentions
    // runner:: only inside a template argument, so it counts as the check's own and is the one
    // frame kept.
    const std::vector<Frame> names_only{
        {1, "runner::fail(std::string, runner::FailureLocation)", "", 0},
        {2, "void runner::assert_equal<int, int>(int const&, int const&)", "", 0},
        {3, "(anonymous namespace)::check_with<runner::FailureLocation>()", "", 0},
        {4, "runner::(anonymous namespace)::call_body()", "", 0},
    };
    EXPECT_EQ(functions(check_frames(names_only)),
              (std::vector<std::string>{"(anonymous namespace)::check_with<runner::FailureLocation>()"}));

    const std::vector<Frame> addresses{{1, "", "", 0}, {2, "", "", 0}};
    EXPECT_EQ(check_frames(addresses).size(), 2U) << "nothing to tell the runner's frames apart: all kept";
}

}  // namespace
}  // namespace runner
