/*
 * Keeps the options in one compile-time table and offers the lookups over it. Text from a command
 * line becomes an OptionId through find_long_option or find_short_option, and option_spec then
 * turns that id into its row by plain indexing. The indexing works because a compile-time check
 * ties each row's position to the numeric value of its id. The table has static storage, so
 * references to its rows stay valid for the whole program.
 */
#include "runner/options/option_table.hpp"

namespace runner {
namespace {

// Each line of a help text is refilled on its own, so a paragraph is one line here.
constexpr std::string_view report_time_help =
    "Show execution time of each test.\n"
    "\n"
    "The warn and critical times of each kind of test are read from the CHECK_TIME_UNIT, "
    "CHECK_TIME_INTEGRATION and CHECK_TIME_DOC environment variables.\n"
    "\n"
    "Each one holds WARN_TIME,CRITICAL_TIME in milliseconds: `500,2000` means a warn time of "
    "0.5 seconds and a critical time of 2 seconds.\n"
    "\n"
    "Not available for --format=terse";

constexpr std::string_view ensure_time_help =
    "Treat excess of the test execution time limit as error.\n"
    "\n"
    "The limits are read from the CHECK_TIME_UNIT, CHECK_TIME_INTEGRATION and CHECK_TIME_DOC "
    "environment variables, as WARN_TIME,CRITICAL_TIME in milliseconds (for example `500,2000`), "
    "as for --report-time.\n"
    "\n"
    "The critical time is the limit: a test that runs for it or longer fails.";

using enum OptionId;
using enum OptionKind;

// A new option needs an enumerator, a higher option_count and a row at the matching position. A
// row too many does not compile. A row too few leaves a zero-filled last row, whose id equals
// IncludeIgnored (0) and not its own index, so the check below stops the build.
constexpr std::array<OptionSpec, option_count> table{{
    {IncludeIgnored, "include-ignored", '\0', "", Flag, true, "Run ignored and not ignored tests"},
    {Ignored, "ignored", '\0', "", Flag, true, "Run only ignored tests"},
    {ForceRunInProcess, "force-run-in-process", '\0', "", Flag, true,
     "Run tests inside this process even where a failure would abort it"},
    {ExcludeShouldPanic, "exclude-should-panic", '\0', "", Flag, true,
     "Leave out tests that are expected to fail"},
    {Test, "test", '\0', "", Flag, true, "Run tests and not benchmarks"},
    {Bench, "bench", '\0', "", Flag, true, "Run benchmarks instead of tests"},
    {List, "list", '\0', "", Flag, true, "List all tests and benchmarks"},
    {FailFast, "fail-fast", '\0', "", Flag, true, "Don't start new tests after the first failure"},
    {Help, "help", 'h', "", Flag, true, "Display this message"},
    {Logfile, "logfile", '\0', "PATH", Value, true, "Write logs to the specified file (deprecated)"},
    {NoCapture, "no-capture", '\0', "", Flag, true,
     "don't capture stdout/stderr of each task, allow printing directly"},
    {TestThreads, "test-threads", '\0', "n_threads", Value, true,
     "Number of threads used for running tests in parallel"},
    {Skip, "skip", '\0', "FILTER", Repeatable, true,
     "Skip tests whose names contain FILTER (this flag can be used multiple times)"},
    {Quiet, "quiet", 'q', "", Flag, true,
     "Display one character per test instead of one line. Alias to --format=terse"},
    {Exact, "exact", '\0', "", Flag, true, "Exactly match filters rather than by substring"},
    {Color, "color", '\0', "auto|always|never", Value, true,
     "Configure coloring of output:\n"
     "            auto   = colorize if stdout is a tty and tests are run on serially (default);\n"
     "            always = always colorize output;\n"
     "            never  = never colorize output;"},
    {Format, "format", '\0', "pretty|terse|json|junit", Value, true,
     "Configure formatting of output:\n"
     "            pretty = Print verbose output;\n"
     "            terse  = Display one character per test;\n"
     "            json   = Output a json document;\n"
     "            junit  = Output a JUnit document"},
    {ShowOutput, "show-output", '\0', "", Flag, true, "Show captured stdout of successful tests"},
    {UnstableSwitch, "", unstable_switch_letter, unstable_switch_value, Value, true,
     "Enable the unstable options (only while CHECK_UNSTABLE is set):\n"
     "unstable-options = Allow use of experimental features"},
    {ReportTime, "report-time", '\0', "", Flag, true, report_time_help},
    {EnsureTime, "ensure-time", '\0', "", Flag, true, ensure_time_help},
    {Shuffle, "shuffle", '\0', "", Flag, true, "Run tests in random order"},
    {ShuffleSeed, "shuffle-seed", '\0', "SEED", Value, true,
     "Run tests in random order; seed the random number generator with SEED"},
    {NoCaptureDeprecated, "nocapture", '\0', "", Flag, false, "Deprecated, use `--no-capture`"},
}};

// Compares each row's id with its index. If the rows of Test (4) and Bench (5) were swapped, row 4
// would hold id 5 and the result would be false, where option_spec(Test) would otherwise silently
// describe Bench.
constexpr bool ids_follow_rows() {
    for (std::size_t i = 0; i < table.size(); ++i) {
        if (static_cast<std::size_t>(table[i].id) != i) return false;
    }
    return true;
}
static_assert(ids_follow_rows(), "option_spec indexes the table by id");

}  // namespace

// Hands out the one static table and not a copy, so pointers and views into its rows may be kept.
const std::array<OptionSpec, option_count>& option_table() {
    return table;
}

// The id is used as the index without a range check, so it has to be a real enumerator: Help has
// the value 8 and gives table[8].
const OptionSpec& option_spec(OptionId id) {
    return table[static_cast<std::size_t>(id)];
}

// The whole name has to match, with the same case; a shortened name such as "test-thread" finds
// nothing.
std::optional<OptionId> find_long_option(std::string_view name) {
    // The row of the unstable switch has an empty long name, so an empty `name` would match it in
    // the loop without this early return.
    if (name.empty()) return std::nullopt;
    for (const OptionSpec& option : table) {
        if (option.long_name == name) return option.id;
    }
    return std::nullopt;
}

// Takes a view and not a char so that a caller can pass a whole UTF-8 character. One that takes
// several bytes, such as "é", matches no row.
std::optional<OptionId> find_short_option(std::string_view letter) {
    if (letter.size() != 1) return std::nullopt;
    for (const OptionSpec& option : table) {
        // '\0' marks a row without a letter. Without the first test, an argument holding a zero
        // byte would match the first such row, include-ignored.
        if (option.short_letter != '\0' && option.short_letter == letter.front()) return option.id;
    }
    return std::nullopt;
}

std::string_view display_name(const OptionSpec& option) {
    if (!option.long_name.empty()) return option.long_name;
    // The view points at the single char inside `option` and has no terminator after it, so the
    // row must outlive the view. For the unstable switch it reads "X".
    return std::string_view(&option.short_letter, 1);
}

}  // namespace runner
