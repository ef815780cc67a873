/*
 * Pins the exact text the pretty formatter writes for a run: the start line, one line per check,
 * the blocks of outputs and names, and the closing summary. Tests drive the formatter event by
 * event and compare what has gathered in a MemorySink. The RunState passed at the end is filled in
 * by hand, so the summary, blocks and verdict come from that state and need not match the events
 * sent before. MarkingPalette replaces the plain palette where tones matter.
 */
#include "runner/console/pretty_formatter.hpp"

#include <gtest/gtest.h>

#include "tests/unit/runner/console/formatter_fixture.hpp"

namespace runner::console {
namespace {

using namespace std::chrono_literals;
using testing_support::check_named;
using testing_support::completed;
using testing_support::MarkingPalette;

struct PrettyRun {
    MemorySink out;
    PrettyFormatter formatter;

    explicit PrettyRun(bool parallel = true, std::optional<TimeOptions> time_options = std::nullopt,
                       bool show_output = false,
                       std::unique_ptr<Palette> palette = std::make_unique<NoColourPalette>())
        : formatter(out, std::move(palette), 0, parallel, time_options, show_output) {}
};

// Sets total equal to passed. A test that adds failures must raise failed itself, and total too
// where it wants the sum to agree.
RunState passed_state(std::uint64_t passed, std::uint64_t filtered_out, std::chrono::nanoseconds elapsed) {
    RunState state;
    state.total = passed;
    state.passed = passed;
    state.filtered_out = filtered_out;
    state.elapsed = elapsed;
    return state;
}

// The checks start in the order a, b and finish in the order b, a. A parallel run writes nothing
// at check start, because two open lines would mix, so the lines follow the finish order. The
// elapsed 1234ms appears with two decimals as 1.23s.
TEST(PrettyFormatter, ParallelRunWritesEachLineWhenItsResultArrives) {
    PrettyRun run;
    const auto a = check_named("parse_ask_alias");
    const auto b = check_named("parse_send");
    const RunState state = passed_state(2, 41, 1234ms);
    ASSERT_FALSE(run.formatter.run_started({2, std::nullopt}));
    ASSERT_FALSE(run.formatter.check_started(a));
    ASSERT_FALSE(run.formatter.check_started(b));
    EXPECT_EQ(run.out.text(), "\nrunning 2 tests\n");
    ASSERT_FALSE(run.formatter.check_finished(completed(b, ResultKind::Ok), state));
    ASSERT_FALSE(run.formatter.check_finished(completed(a, ResultKind::Ok), state));
    const auto answer = run.formatter.run_finished(state);
    EXPECT_EQ(std::get<bool>(answer), true);
    EXPECT_EQ(run.out.text(),
              "\nrunning 2 tests\n"
              "test parse_send ... ok\n"
              "test parse_ask_alias ... ok\n"
              "\ntest result: ok. 2 passed; 0 failed; 0 ignored; 0 measured; 41 filtered out; finished in "
              "1.23s\n\n");
}

// A serial run leaves the line open after "... " while the check runs, and the result adds only
// "ok" and the line end. The timeout notice is a full line that names the check again, here sent
// after the result so that it starts on a fresh line.
TEST(PrettyFormatter, SerialRunCompletesTheLineStartedBeforeTheCheckRan) {
    PrettyRun run(false);
    const auto a = check_named("parse_list");
    ASSERT_FALSE(run.formatter.check_started(a));
    EXPECT_EQ(run.out.text(), "test parse_list ... ");
    ASSERT_FALSE(run.formatter.check_finished(completed(a, ResultKind::Ok), RunState{}));
    ASSERT_FALSE(run.formatter.check_timed_out(a));
    EXPECT_EQ(run.out.text(),
              "test parse_list ... ok\ntest parse_list has been running for over 60 seconds\n");
}

// Only a count of 1 drops the plural "s". The seed in the last row is 2^64 - 1, the largest
// unsigned 64-bit value, so a signed or narrower conversion would change the printed digits.
TEST(PrettyFormatter, RunStartNamesTheCountAndTheSeed) {
    const std::pair<RunStart, std::string> rows[] = {
        {{0, std::nullopt}, "\nrunning 0 tests\n"},
        {{1, std::nullopt}, "\nrunning 1 test\n"},
        {{43, 18446744073709551615u}, "\nrunning 43 tests (shuffle seed: 18446744073709551615)\n"},
    };
    for (const auto& [start, expected] : rows) {
        PrettyRun run;
        ASSERT_FALSE(run.formatter.run_started(start));
        EXPECT_EQ(run.out.text(), expected);
    }
}

TEST(PrettyFormatter, OneFailureEndsWithItsOutputAndTheNameList) {
    PrettyRun run;
    const auto send = check_named("parse_send");
    const std::string output =
        "\nthread 'parse_send' (4242) panicked at tests\\cli_parse:120:5:\n"
        "expected Send, got None\n"
        "note: run with `CHECK_BACKTRACE=1` environment variable to display a backtrace\n";
    // The helper sets total to 42 for the passed checks, so total is raised to 43 to take in the
    // one failure.
    RunState state = passed_state(42, 0, 70ms);
    state.total = 43;
    state.failed = 1;
    // The state keeps a pointer to the descriptor, not a copy, so send must outlive the
    // run_finished call.
    state.failures.push_back({&send, output});
    ASSERT_FALSE(run.formatter.check_finished(completed(send, ResultKind::Failed, output), state));
    EXPECT_EQ(std::get<bool>(run.formatter.run_finished(state)), false);
    EXPECT_EQ(run.out.text(),
              "test parse_send ... FAILED\n"
              "\nfailures:\n"
              "\n---- parse_send stdout ----\n" +
                  output +
                  "\n"
                  "\nfailures:\n"
                  "    parse_send\n"
                  "\ntest result: FAILED. 42 passed; 1 failed; 0 ignored; 0 measured; 0 filtered out; "
                  "finished in 0.07s\n\n");
}

// The names are added in the reverse of sorted order, so the two rules show apart: output keeps
// arrival order (parse_b, then parse_a) while the name list is sorted (parse_a, then parse_b).
TEST(PrettyFormatter, BlocksListNamesSortedAndOutputInArrivalOrderShowingBadBytesAsReplacement) {
    PrettyRun run(true, std::nullopt, true);
    RunState state = passed_state(2, 0, 0ns);
    state.failed = 2;
    const CheckDescriptor zeta = check_named("zeta"), alpha = check_named("alpha");
    const CheckDescriptor parse_b = check_named("parse_b"), parse_a = check_named("parse_a");
    // The byte 0xff is never valid in UTF-8 and comes out as EF BF BD, the replacement character.
    // A check with empty output, like alpha, gets no stdout header but still appears in the name
    // list.
    state.not_failures = {{&zeta, "z out\xff"}, {&alpha, ""}};
    // One line end is added after each output whatever its last character is: "b\n" is therefore
    // followed by a blank line, while "note: boom" just has its line closed.
    state.failures = {{&parse_b, "b\n"}, {&parse_a, "a\nnote: boom"}};
    ASSERT_TRUE(std::holds_alternative<bool>(run.formatter.run_finished(state)));
    EXPECT_EQ(run.out.text(),
              "\nsuccesses:\n"
              "\n---- zeta stdout ----\nz out\xEF\xBF\xBD\n"
              "\nsuccesses:\n    alpha\n    zeta\n"
              "\nfailures:\n"
              "\n---- parse_b stdout ----\nb\n\n---- parse_a stdout ----\na\nnote: boom\n"
              "\nfailures:\n    parse_a\n    parse_b\n"
              "\ntest result: FAILED. 2 passed; 2 failed; 0 ignored; 0 measured; 0 filtered out; finished in "
              "0.00s\n\n");
}

// Without show_output the successes block is left out entirely. With it, two empty outputs leave
// the first heading with nothing below, followed directly by the second heading and the sorted
// names.
TEST(PrettyFormatter, SuccessesWithoutOutputAreListedOnlyWhenAsked) {
    for (const bool show_output : {false, true}) {
        PrettyRun run(true, std::nullopt, show_output);
        RunState state = passed_state(2, 0, 0ns);
        const CheckDescriptor parse_b = check_named("parse_b"), parse_a = check_named("parse_a");
        state.not_failures = {{&parse_b, ""}, {&parse_a, ""}};
        ASSERT_TRUE(std::holds_alternative<bool>(run.formatter.run_finished(state)));
        const std::string summary =
            "\ntest result: ok. 2 passed; 0 failed; 0 ignored; 0 measured; 0 filtered out; finished in "
            "0.00s\n\n";
        EXPECT_EQ(run.out.text(),
                  show_output ? "\nsuccesses:\n\nsuccesses:\n    parse_a\n    parse_b\n" + summary : summary);
    }
}

// Checks over the time limit are kept in time_failures, apart from failures. Since failures is
// empty here, no plain "failures:" block appears, and the FAILED verdict goes with failed = 1,
// which the test sets separately.
TEST(PrettyFormatter, TimeFailuresHaveTheirOwnBlockAfterTheFailures) {
    PrettyRun run;
    RunState state;
    state.failed = 1;
    const CheckDescriptor parse_slow = check_named("parse_slow");
    state.time_failures = {{&parse_slow, ""}};
    ASSERT_TRUE(std::holds_alternative<bool>(run.formatter.run_finished(state)));
    EXPECT_EQ(run.out.text(),
              "\nfailures (time limit exceeded):\n"
              "\nfailures (time limit exceeded):\n    parse_slow\n"
              "\ntest result: FAILED. 0 passed; 1 failed; 0 ignored; 0 measured; 0 filtered out; finished in "
              "0.00s\n\n");
}

TEST(PrettyFormatter, ResultWordsAndModesInTheirColours) {
    auto plain = check_named("c");
    auto ignored_with_message = plain;
    ignored_with_message.ignore = true;
    ignored_with_message.ignore_message = "needs a terminal";
    ignored_with_message.should_fail = {ShouldFailMode::Yes, {}};  // ignored checks show no mode
    auto should_panic = plain;
    // The expected text "boom" does not show up in the result line; only the mode "should panic"
    // does.
    should_panic.should_fail = {ShouldFailMode::YesWithText, "boom"};
    auto compile_fail = plain;
    compile_fail.compile_fail = true;
    auto compile_only = plain;
    compile_only.compile_only = true;
    auto bench = check_named("b");
    bench.body.kind = BodyKind::Benchmark;

    // The figures are set after the result is built because the completed helper leaves the other
    // result fields empty. With no throughput given, the line ends after the deviation.
    CompletedCheck measured = completed(bench, ResultKind::Measured);
    measured.result.bench = BenchSummary{1234, 56, std::nullopt, {}};

    const std::pair<CompletedCheck, std::string> rows[] = {
        {completed(plain, ResultKind::Ok), "test c ... [green:ok]\n"},
        {completed(plain, ResultKind::Failed), "test c ... [red:FAILED]\n"},
        {completed(plain, ResultKind::FailedWithMessage), "test c ... [red:FAILED]\n"},
        {completed(plain, ResultKind::FailedByTimeLimit), "test c ... [red:FAILED (time limit exceeded)]\n"},
        {completed(plain, ResultKind::Ignored), "test c ... [yellow:ignored]\n"},
        {completed(ignored_with_message, ResultKind::Ignored),
         "test c ... [yellow:ignored, needs a terminal]\n"},
        {completed(should_panic, ResultKind::Ok), "test c - should panic ... [green:ok]\n"},
        {completed(compile_fail, ResultKind::Ok), "test c - compile fail ... [green:ok]\n"},
        {completed(compile_only, ResultKind::Ok), "test c - compile ... [green:ok]\n"},
        {measured, "test b    ... [cyan:bench]:          1,234 ns/iter (+/- 56)\n"},
    };
    for (const auto& [check, expected] : rows) {
        SCOPED_TRACE(expected);
        MemorySink out;
        // The width of 4 pads only the benchmark's name: "b" gets three spaces before " ... ",
        // while "c" stays unpadded. Text outside the brackets was written without a tone, which
        // covers the name, the mode and the benchmark figures.
        PrettyFormatter formatter(out, std::make_unique<MarkingPalette>(), 4, true, std::nullopt);
        ASSERT_FALSE(formatter.check_finished(check, RunState{}));
        EXPECT_EQ(out.text(), expected);
    }
}

TEST(PrettyFormatter, TimesShowThreeDecimalsColouredByTheThresholdsOfTheKind) {
    struct Row {
        CheckKind kind;
        std::optional<std::chrono::nanoseconds> time;
        std::string suffix;
    };
    // The limits are inclusive: an integration check turns yellow at exactly 500ms and red at
    // exactly 1000ms, a unit check at 50ms and 100ms. The tone is chosen from the exact time and
    // not from the rounded text, so 499'999'999ns prints as 0.500 without a tone. A missing time
    // adds nothing, even with time options on.
    const Row rows[] = {
        {CheckKind::Integration, std::nullopt, ""},
        {CheckKind::Integration, 4ms, " <0.004s>"},
        {CheckKind::Integration, 499'999'999ns, " <0.500s>"},  // rounds up yet is below warn
        {CheckKind::Integration, 500ms, "[yellow: <0.500s>]"},
        {CheckKind::Integration, 1000ms, "[red: <1.000s>]"},
        {CheckKind::Unit, 50ms, "[yellow: <0.050s>]"},
        {CheckKind::Unit, 100ms, "[red: <0.100s>]"},
        {CheckKind::Doc, 999ms, "[yellow: <0.999s>]"},
        {CheckKind::Unknown, 119s, "[yellow: <119.000s>]"},
    };
    for (const auto& [kind, time, suffix] : rows) {
        SCOPED_TRACE(suffix);
        PrettyRun run(true, TimeOptions{}, false, std::make_unique<MarkingPalette>());
        ASSERT_FALSE(
            run.formatter.check_finished(completed(check_named("t", kind), ResultKind::Ok, "", time), {}));
        // The space before "<" belongs to the coloured piece, so it stands inside the brackets in
        // the rows that have a tone.
        EXPECT_EQ(run.out.text(), "test t ... [green:ok]" + suffix + "\n");
    }
}

// The check carries a time of 2s in both halves. Having a time is not enough: the formatter must
// also have been given TimeOptions. The plain palette then leaves just the text, though 2s is past
// the red limit for this kind.
TEST(PrettyFormatter, TimesAreShownOnlyWithTimeOptionsAndPlainWithoutColour) {
    const auto check = completed(check_named("t"), ResultKind::Ok, "", 2s);
    PrettyRun without_options;
    ASSERT_FALSE(without_options.formatter.check_finished(check, {}));
    EXPECT_EQ(without_options.out.text(), "test t ... ok\n");
    PrettyRun without_colour(true, TimeOptions{});
    ASSERT_FALSE(without_colour.formatter.check_finished(check, {}));
    EXPECT_EQ(without_colour.out.text(), "test t ... ok <2.000s>\n");
}

}  // namespace
}  // namespace runner::console
