/*
 * Pins the text of the terse formatter, which writes one mark per passed or ignored check and a
 * full line for a failure. The formatter keeps a count between events, so the tests send
 * run_started first where progress figures such as 87/100 matter, as the total comes from there.
 * Tests of the closing blocks skip the events and hand run_finished a RunState filled in by hand.
 * Text is compared whole, so spacing and line ends count.
 */
#include "runner/console/terse_formatter.hpp"

#include <gtest/gtest.h>

#include "tests/unit/runner/console/formatter_fixture.hpp"

namespace runner::console {
namespace {

using testing_support::check_named;
using testing_support::completed;
using testing_support::MarkingPalette;

// Feeds results written as marks ('.' ok, 'i' ignored, 'F' a failure of check "f") and returns
// what was written after the run start line.
std::string terse_lines(std::string_view results, std::uint64_t total) {
    MemorySink out;
    TerseFormatter formatter(out, std::make_unique<NoColourPalette>(), 0, true);
    EXPECT_FALSE(formatter.run_started({total, std::nullopt}));
    // Drops the run start line from the sink only; the formatter keeps the total it was told,
    // which the progress figures need.
    out.clear();
    const auto check = check_named("f");
    for (const char result : results) {
        // Any character other than '.' and 'i' counts as a failure, so a mistyped mark in a row
        // would show up as a FAILED line.
        const ResultKind kind = result == '.'   ? ResultKind::Ok
                                : result == 'i' ? ResultKind::Ignored
                                                : ResultKind::Failed;
        EXPECT_FALSE(formatter.check_finished(completed(check, kind), RunState{}));
    }
    return out.text();
}

std::string marks(std::size_t count) {
    return std::string(count, '.');
}

TEST(TerseFormatter, LinesHoldAtMost87MarksAndFailuresTakeALineOfTheirOwn) {
    struct Row {
        std::string results;
        std::uint64_t total;
        std::string expected;
    };
    // A line is closed with its progress figure in two cases: it holds 87 marks, or a failure
    // arrives while it is open. So 43 marks stay open without a figure, and 87 are closed even
    // when they complete the run. A failure that comes first, or just after a full line, finds no
    // open line and adds no figure of its own.
    const Row rows[] = {
        {marks(43), 43, marks(43)},
        {marks(86) + "i", 87, marks(86) + "i 87/87\n"},
        {marks(100), 100, marks(87) + " 87/100\n" + marks(13)},
        {marks(200), 200, marks(87) + " 87/200\n" + marks(87) + " 174/200\n" + marks(26)},
        {marks(10) + "F" + marks(32), 43, marks(10) + " 10/43\nf --- FAILED\n" + marks(32)},
        {"F..", 3, "f --- FAILED\n.."},
        {marks(87) + "F", 100, marks(87) + " 87/100\nf --- FAILED\n"},
        // The failure counts towards the progress figure of the line after it.
        {marks(10) + "F" + marks(88), 100, marks(10) + " 10/100\nf --- FAILED\n" + marks(87) + " 98/100\n."},
    };
    for (const auto& [results, total, expected] : rows) {
        SCOPED_TRACE(results + " of " + std::to_string(total));
        EXPECT_EQ(terse_lines(results, total), expected);
    }
}

TEST(TerseFormatter, MarksAndFailuresInTheirColours) {
    MemorySink out;
    TerseFormatter formatter(out, std::make_unique<MarkingPalette>(), 0, true);
    ASSERT_FALSE(formatter.run_started({3, std::nullopt}));
    out.clear();
    ASSERT_FALSE(formatter.check_finished(completed(check_named("a"), ResultKind::Ok), {}));
    ASSERT_FALSE(formatter.check_finished(completed(check_named("b"), ResultKind::Ignored), {}));
    ASSERT_FALSE(formatter.check_finished(completed(check_named("c"), ResultKind::FailedByTimeLimit), {}));
    // The two marks are closed with 2/3 before the failure is written. A time limit failure reads
    // just FAILED here, without the reason that the pretty format adds.
    EXPECT_EQ(out.text(), "[green:.][yellow:i] 2/3\nc --- [red:FAILED]\n");
}

TEST(TerseFormatter, AllPassRunEndsTheLineOfMarksWithTheSummary) {
    MemorySink out;
    TerseFormatter formatter(out, std::make_unique<NoColourPalette>(), 0, true);
    ASSERT_FALSE(formatter.run_started({43, std::nullopt}));
    const auto check = check_named("parse_x");
    RunState state;
    state.total = state.passed = 43;
    for (int i = 0; i < 43; ++i)
        ASSERT_FALSE(formatter.check_finished(completed(check, ResultKind::Ok), state));
    EXPECT_EQ(std::get<bool>(formatter.run_finished(state)), true);
    // The 43 marks do not fill a line, so it is still open when the run ends. The summary's
    // leading line end closes it, which is why no blank line stands between the two.
    EXPECT_EQ(out.text(),
              "\nrunning 43 tests\n" + marks(43) +
                  "\ntest result: ok. 43 passed; 0 failed; 0 ignored; 0 measured; 0 filtered out; "
                  "finished in 0.00s\n\n");
}

// The failed count alone brings up the block and the false verdict. A check found only in
// time_failures is not named, so both headings stand empty, unlike in the pretty format, which has
// a block for such checks.
TEST(TerseFormatter, FailuresBlockIsWrittenEvenWhenOnlyTimeFailuresFailed) {
    MemorySink out;
    TerseFormatter formatter(out, std::make_unique<NoColourPalette>(), 0, true);
    RunState state;
    state.failed = 1;
    const CheckDescriptor parse_slow = check_named("parse_slow");
    state.time_failures = {{&parse_slow, ""}};
    EXPECT_EQ(std::get<bool>(formatter.run_finished(state)), false);
    EXPECT_EQ(out.text(),
              "\nfailures:\n\nfailures:\n"
              "\ntest result: FAILED. 0 passed; 1 failed; 0 ignored; 0 measured; 0 filtered out; finished in "
              "0.00s\n\n");
}

TEST(TerseFormatter, FailuresBlockCarriesTheCapturedOutput) {
    MemorySink out;
    // The last argument turns on the successes block; the failures block does not depend on it.
    TerseFormatter formatter(out, std::make_unique<NoColourPalette>(), 0, true, true);
    RunState state;
    state.passed = 1;
    state.failed = 1;
    const CheckDescriptor parse_ok = check_named("parse_ok"), parse_send = check_named("parse_send");
    state.not_failures = {{&parse_ok, "said hello\n"}};
    state.failures = {{&parse_send, "boom\n"}};
    ASSERT_TRUE(std::holds_alternative<bool>(formatter.run_finished(state)));
    // Each captured output already ends its line, and the formatter adds one more line end, so a
    // blank line follows the text, with a second one from the heading after it.
    EXPECT_EQ(out.text(),
              "\nsuccesses:\n\n---- parse_ok stdout ----\nsaid hello\n\n\nsuccesses:\n    parse_ok\n"
              "\nfailures:\n\n---- parse_send stdout ----\nboom\n\n\nfailures:\n    parse_send\n"
              "\ntest result: FAILED. 1 passed; 1 failed; 0 ignored; 0 measured; 0 filtered out; finished in "
              "0.00s\n\n");
}

// The extra line needs both a total of 1 and a message. Each of the last two rows takes away one
// of these conditions and expects the bare summary.
TEST(TerseFormatter, ALoneIgnoredCheckGetsItsMessageAfterTheSummary) {
    auto with_message = check_named("parse_later");
    with_message.ignore = true;
    with_message.ignore_message = "not yet";
    auto without_message = with_message;
    without_message.ignore_message.reset();
    const std::string summary =
        "\ntest result: ok. 0 passed; 0 failed; 1 ignored; 0 measured; 0 filtered out; finished in 0.00s\n\n";
    struct Row {
        CheckDescriptor check;
        std::uint64_t total;
        std::string expected;
    };
    const Row rows[] = {
        {with_message, 1, summary + "test: parse_later, ignore_message: not yet\n\n"},
        {without_message, 1, summary},
        {with_message, 2, summary},
    };
    for (const auto& [check, total, expected] : rows) {
        MemorySink out;
        TerseFormatter formatter(out, std::make_unique<NoColourPalette>(), 0, true);
        RunState state;
        state.total = total;
        state.ignored = 1;
        // The entry points at the descriptor inside the row, which outlives the formatter's use of
        // it.
        state.ignores = {{&check, ""}};
        ASSERT_TRUE(std::holds_alternative<bool>(formatter.run_finished(state)));
        EXPECT_EQ(out.text(), expected);
    }
}

TEST(TerseFormatter, BenchmarkNameIsWrittenAtStartWhenSerialAndWithTheResultWhenParallel) {
    auto bench = check_named("b");
    bench.body.kind = BodyKind::Benchmark;
    CompletedCheck measured = completed(bench, ResultKind::Measured);
    // The throughput of 10 adds the "= 10 MB/s" part, which is absent when that field is empty.
    measured.result.bench = BenchSummary{1'234'567, 0, 10, {}};
    const std::string result = "bench:      1,234,567 ns/iter (+/- 0) = 10 MB/s\n";
    // In the serial pass check_started writes the padded name and check_finished adds only the
    // result; in the parallel pass check_finished writes both. The final text is therefore the
    // same.
    for (const bool parallel : {false, true}) {
        MemorySink out;
        TerseFormatter formatter(out, std::make_unique<NoColourPalette>(), 3, parallel);
        ASSERT_FALSE(formatter.check_started(bench));
        // Starting an ordinary check writes nothing even in a serial run, so it cannot break into
        // the open benchmark line.
        ASSERT_FALSE(formatter.check_started(check_named("plain")));
        ASSERT_FALSE(formatter.check_finished(measured, {}));
        EXPECT_EQ(out.text(), "test b   ... " + result);
    }
}

}  // namespace
}  // namespace runner::console
