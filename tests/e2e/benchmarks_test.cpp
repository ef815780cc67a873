// The fixture's benchmark in the console formats and the log file: measured after the checks with
// --bench (the checks ignored) and with --bench --test (the checks run), run once as a plain
// check otherwise.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/run_program.hpp"

namespace {

using e2e::ProgramRun;
using e2e::run_program;

// Measured numbers, elapsed time and the padding that lines up benchmark names are masked.
std::string masked(const std::string& text) {
    // The replacements build on each other: this one must run first, because the next pattern
    // looks for the word SUMMARY that it leaves behind. So "bench:       1,234 ns/iter (+/- 56) =
    // 78 MB/s" becomes "bench:       SUMMARY" and then "bench: SUMMARY".
    static const std::regex summary("[0-9][0-9,]* ns/iter \\(\\+/- [0-9][0-9,]*\\) = [0-9]+ MB/s");
    static const std::regex aligned("bench: +SUMMARY");
    static const std::regex padded("test bench_sum_page +\\.\\.\\. ");
    // Exactly two decimals are accepted; a time in another form stays unmasked and fails the
    // comparison.
    static const std::regex finished("finished in [0-9]+\\.[0-9]{2}s");
    std::string out = std::regex_replace(text, summary, "SUMMARY");
    out = std::regex_replace(out, aligned, "bench: SUMMARY");
    out = std::regex_replace(out, padded, "test bench_sum_page ... ");
    return std::regex_replace(out, finished, "finished in T");
}

// With --exact the names select just these two entries. summary_line() subtracts 2 for them, so a
// change here must be matched there.
const std::vector<std::string> pair{"--exact", "bench_sum_page", "pass_plain"};

// Takes the arguments by value, so appending the selection leaves the caller's row untouched for
// the next pass of its loop.
std::vector<std::string> with(std::vector<std::string> args) {
    args.insert(args.end(), pair.begin(), pair.end());
    return args;
}

// Builds the closing lines of a successful run that selected `pair`. The number filtered out comes
// from an unfiltered listing, one line per entry, so the fixture can grow without edits here: 30
// listed lines give 28.
std::string summary_line(const std::string& counts) {
    const ProgramRun listing = run_program(RUNNER_FIXTURE_BIN, {"--list", "--format", "terse"});
    const std::size_t filtered = e2e::lines_of(listing.out).size() - 2;
    return "\ntest result: ok. " + counts + "; " + std::to_string(filtered) +
           " filtered out; finished in T\n\n";
}

TEST(Benchmarks, PrettyMeasuresThemAfterTheChecks) {
    const struct {
        std::vector<std::string> args;
        std::string check_line;
        std::string counts;
    } rows[] = {
        {{"--bench"}, "test pass_plain ... ignored\n", "0 passed; 0 failed; 1 ignored; 1 measured"},
        {{"--bench", "--test"}, "test pass_plain ... ok\n", "1 passed; 0 failed; 0 ignored; 1 measured"},
    };
    // The expected text is the same for one and two threads, so a second thread must not change
    // the order of the lines.
    for (const std::string threads : {"1", "2"}) {
        for (const auto& [args, check_line, counts] : rows) {
            SCOPED_TRACE(testing::PrintToString(args) + " threads " + threads);
            std::vector<std::string> line = with(args);
            line.insert(line.end(), {"--test-threads", threads});
            const ProgramRun run = run_program(RUNNER_FIXTURE_BIN, line);
            EXPECT_EQ(run.status, 0);
            EXPECT_EQ(run.err, "");
            // The benchmark stands first in the registry and still runs last.
            EXPECT_EQ(masked(run.out), "\nrunning 2 tests\n" + check_line +
                                           "test bench_sum_page ... bench: SUMMARY\n" + summary_line(counts));
        }
    }
}

TEST(Benchmarks, WithoutBenchTheBodyRunsOnceAsAPlainCheck) {
    // A single thread keeps the result lines in registry order, benchmark first, and the benchmark
    // counts as passed, not measured.
    const ProgramRun run = run_program(RUNNER_FIXTURE_BIN, with({"--test-threads", "1"}));
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(masked(run.out), "\nrunning 2 tests\ntest bench_sum_page ... ok\ntest pass_plain ... ok\n" +
                                   summary_line("2 passed; 0 failed; 0 ignored; 0 measured"));
}

TEST(Benchmarks, TerseWritesTheBenchmarkOnALineOfItsOwn) {
    const ProgramRun run =
        run_program(RUNNER_FIXTURE_BIN, {"--bench", "--format", "terse", "--exact", "bench_sum_page"});
    EXPECT_EQ(run.status, 0);
    const ProgramRun listing = run_program(RUNNER_FIXTURE_BIN, {"--list", "--format", "terse"});
    // Only the benchmark is selected, hence 1 and not the 2 that summary_line() takes off.
    const std::size_t filtered = e2e::lines_of(listing.out).size() - 1;
    EXPECT_EQ(masked(run.out),
              "\nrunning 1 test\ntest bench_sum_page ... bench: SUMMARY\n"
              "\ntest result: ok. 0 passed; 0 failed; 0 ignored; 1 measured; " +
                  std::to_string(filtered) + " filtered out; finished in T\n\n");
}

TEST(Benchmarks, LogFileCarriesTheSummary) {
    const std::string log = e2e::temporary_path("log");
    const ProgramRun run = run_program(RUNNER_FIXTURE_BIN, with({"--bench", "--test", "--logfile", log}));
    EXPECT_EQ(run.status, 0);
    // The log puts the result before the name, and the benchmark comes after the check here too.
    EXPECT_EQ(masked(e2e::read_file(log)), "ok pass_plain\nSUMMARY bench_sum_page\n");
    EXPECT_FALSE(e2e::read_file(log).starts_with(" ")) << "no console padding in the log";
    std::remove(log.c_str());
}

}  // namespace
