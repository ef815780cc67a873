/*
 * Pins the layout of the help text, first for single rows and then for the whole output. The row
 * tests pick entries from the option table with option_spec and show how help_row pads the option
 * to the help column, or breaks the line when the option is too long, and how it wraps the text
 * behind it. The last test compares help_text with a full copy of the expected output. A change to
 * an option's wording or place, or to the closing paragraphs, therefore has to be made in that
 * copy as well.
 */
#include "runner/options/help_text.hpp"

#include <gtest/gtest.h>

#include "runner/options/option_table.hpp"

namespace runner {
namespace {

// Help text starts after 24 characters. The -h, --help entry takes 4 blanks and 10 characters, 14
// in all, and so gets 10 more blanks.
TEST(HelpText, RowsPadOrBreakAtTheHelpColumn) {
    EXPECT_EQ(help_row(option_spec(OptionId::Help)), "    -h, --help          Display this message");
    // 26 characters, one past the column: the help text goes to the next line.
    EXPECT_EQ(help_row(option_spec(OptionId::IncludeIgnored)),
              "        --include-ignored \n"
              "                        Run ignored and not ignored tests");
    // 23 characters: still padded, so the text starts on the same line.
    EXPECT_EQ(help_row(option_spec(OptionId::UnstableSwitch)).substr(0, 24), "    -X unstable-options ");
}

// The line breaks inside an option's help are kept, and each piece is wrapped apart from its
// neighbours. The auto line ends after "run" with 52 characters, because " on" would make 55, and
// the expected output has no help line longer than 54. The rest moves to a line of its own, and
// "always" starts a new one instead of filling it up.
TEST(HelpText, EachHelpLineIsRefilledOnItsOwn) {
    // A line break and the 24 blanks of the help column. The option itself takes 8 + 25 = 33
    // characters, so even the first help line starts with this.
    const std::string indent = "\n                        ";
    EXPECT_EQ(help_row(option_spec(OptionId::Color)),
              "        --color auto|always|never" + indent + "Configure coloring of output:" + indent +
                  "auto = colorize if stdout is a tty and tests are run" + indent + "on serially (default);" +
                  indent + "always = always colorize output;" + indent + "never = never colorize output;");
}

// The whole output, byte for byte: --nocapture stays hidden and the capture paragraph names
// both the flag and the variable.
const char* const expected_help = R"(Usage: ./cli_parse [OPTIONS] [FILTERS...]

Options:
        --include-ignored 
                        Run ignored and not ignored tests
        --ignored       Run only ignored tests
        --force-run-in-process 
                        Run tests inside this process even where a failure
                        would abort it
        --exclude-should-panic 
                        Leave out tests that are expected to fail
        --test          Run tests and not benchmarks
        --bench         Run benchmarks instead of tests
        --list          List all tests and benchmarks
        --fail-fast     Don't start new tests after the first failure
    -h, --help          Display this message
        --logfile PATH  Write logs to the specified file (deprecated)
        --no-capture    don't capture stdout/stderr of each task, allow
                        printing directly
        --test-threads n_threads
                        Number of threads used for running tests in parallel
        --skip FILTER   Skip tests whose names contain FILTER (this flag can
                        be used multiple times)
    -q, --quiet         Display one character per test instead of one line.
                        Alias to --format=terse
        --exact         Exactly match filters rather than by substring
        --color auto|always|never
                        Configure coloring of output:
                        auto = colorize if stdout is a tty and tests are run
                        on serially (default);
                        always = always colorize output;
                        never = never colorize output;
        --format pretty|terse|json|junit
                        Configure formatting of output:
                        pretty = Print verbose output;
                        terse = Display one character per test;
                        json = Output a json document;
                        junit = Output a JUnit document
        --show-output   Show captured stdout of successful tests
    -X unstable-options Enable the unstable options (only while CHECK_UNSTABLE
                        is set):
                        unstable-options = Allow use of experimental features
        --report-time   Show execution time of each test.
                        The warn and critical times of each kind of test are
                        read from the CHECK_TIME_UNIT, CHECK_TIME_INTEGRATION
                        and CHECK_TIME_DOC environment variables.
                        Each one holds WARN_TIME,CRITICAL_TIME in
                        milliseconds: `500,2000` means a warn time of 0.5
                        seconds and a critical time of 2 seconds.
                        Not available for --format=terse
        --ensure-time   Treat excess of the test execution time limit as
                        error.
                        The limits are read from the CHECK_TIME_UNIT,
                        CHECK_TIME_INTEGRATION and CHECK_TIME_DOC environment
                        variables, as WARN_TIME,CRITICAL_TIME in milliseconds
                        (for example `500,2000`), as for --report-time.
                        The critical time is the limit: a test that runs for
                        it or longer fails.
        --shuffle       Run tests in random order
        --shuffle-seed SEED
                        Run tests in random order; seed the random number
                        generator with SEED


The FILTER string is tested against the name of all tests, and only those
tests whose names contain the filter are run. Multiple filter strings may
be passed, which will run all tests matching any of the filters.

By default, all tests are run in parallel. This can be altered with the
--test-threads flag when running tests (set it to 1).

By default, the tests are run in alphabetical order. Use --shuffle to run
the tests in random order. Pass the generated "shuffle seed" to
--shuffle-seed to run the tests in the same order again. Note that
--shuffle and --shuffle-seed do not affect whether the tests are run in
parallel.

All tests have their standard output and standard error captured by default.
This can be overridden with the --no-capture flag or by setting the
CHECK_NOCAPTURE environment variable to a value other than "0".
Logging is not captured by default.

Test Attributes:

    body = check     - A plain test: a registry entry whose body is a check.
    body = benchmark - A benchmark: its body takes a bencher; it is measured
                       with --bench and otherwise run once as a test.
    should_fail      - The test passes only if it fails; should_fail with a
                       text also needs the failure message to contain it.
    ignore           - The test is not run unless --ignored or
                       --include-ignored is given.
)";

// Blanks count too. In the expected text the lines of --include-ignored, --force-run-in-process
// and --exclude-should-panic end with a space, so an editor that strips trailing blanks would make
// this test fail. Two empty lines separate the options from the closing paragraphs, and the text
// ends with one line break.
TEST(HelpText, MatchesTheExpectedOutput) {
    // The program name goes into the usage line just as it is passed, with its leading "./".
    EXPECT_EQ(help_text("./cli_parse"), expected_help);
}

}  // namespace
}  // namespace runner
