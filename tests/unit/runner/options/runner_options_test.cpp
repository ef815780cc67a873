/*
 * Drives the option parser with argument lists and a made-up environment, and checks the settings,
 * help or error it returns and the Failure it throws for an unusable variable. parse supplies the
 * program name and the lookup, describe turns an outcome into text for the refusal table, and
 * accepted unwraps the settings or records a test failure. The refusal table fixes the order of
 * the checks as much as their wording: several rows hold more than one mistake and name the one
 * that must be reported.
 */
#include "runner/options/runner_options.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "runner/core/check.hpp"
#include "tests/unit/runner/options/environment_fixture.hpp"

namespace runner {
namespace {

using testing_environment::Environment;
using testing_environment::lookup_in;

// The lookup refers to `environment`, which may be a temporary such as the default. A temporary
// lives until the caller's full expression ends, so the reference holds for the whole parse.
OptionsOutcome parse(const std::vector<std::string>& args, const Environment& environment = {}) {
    return parse_runner_options(args, "cli_parse", lookup_in(environment));
}

// The words in parentheses stand for outcomes without a message. They let the refusal table hold a
// row that must pass, as the lone "--" does.
std::string describe(const OptionsOutcome& outcome) {
    if (const auto* error = std::get_if<OptionError>(&outcome)) return error->message;
    return std::holds_alternative<HelpShown>(outcome) ? "(help)" : "(accepted)";
}

// Only the environment half of the gate. The unstable options also need -X unstable-options among
// the arguments.
const Environment unstable{{"CHECK_UNSTABLE", "1"}};
const std::string gate_refusal =
    "the option `X` is only accepted while the CHECK_UNSTABLE environment variable is set";
// The common end of the messages for unstable flags and formats. It begins with a space because it
// is joined straight to "only accepted".
const std::string ending = " with -X unstable-options while the CHECK_UNSTABLE environment variable is set";

// The message is compared whole with what describe returns for these arguments in this
// environment.
struct Refusal {
    std::vector<std::string> args;
    Environment environment;
    std::string message;
};

// Rows with several mistakes pin which one wins. With both --color and --test-threads doubled,
// test-threads is named although --color was doubled first, so duplicates are not reported in the
// order they were typed. A bad seed comes before the clash of --include-ignored and --ignored,
// that clash before a thread count of 0, and the thread count before a bad colour. The last row
// has CHECK_UNSTABLE but no -X and is still refused, since one half of the gate is not enough.
const Refusal refusals[] = {
    // Splitting: the first problem met, left to right, before any duplicate is looked for.
    {{"--bogus"}, {}, "Unrecognized option: 'bogus'"},
    {{"--"}, {}, "(accepted)"},
    {{"-x"}, {}, "Unrecognized option: 'x'"},
    {{"-qx"}, {}, "Unrecognized option: 'x'"},
    {{"--x"}, {}, "Unrecognized option: 'x'"},
    {{"-h", "--frobnicate"}, {}, "Unrecognized option: 'frobnicate'"},
    {{"--list", "--list", "--bogus"}, {}, "Unrecognized option: 'bogus'"},
    {{"--test-threads"}, {}, "Argument to option 'test-threads' missing"},
    {{"-X"}, unstable, "Argument to option 'X' missing"},
    {{"-qX"}, unstable, "Argument to option 'X' missing"},
    {{"--exact=yes"}, {}, "Option 'exact' does not take an argument"},
    {{"--h=1"}, {}, "Option 'h' does not take an argument"},
    {{"--list", "--list"}, {}, "Option 'list' given more than once"},
    {{"-q", "--quiet"}, {}, "Option 'quiet' given more than once"},
    {{"-h", "-h"}, {}, "Option 'help' given more than once"},
    {{"-Xunstable-options", "--X=unstable-options"}, unstable, "Option 'X' given more than once"},
    {{"--color", "a", "--color", "b", "--test-threads", "1", "--test-threads=2"},
     {},
     "Option 'test-threads' given more than once"},
    // The gate comes before every validation.
    {{"-X", "unstable-options"}, {}, gate_refusal},
    {{"--fail-fast", "-X", "unstable-options"}, {}, gate_refusal},
    {{"-Xexperimental"}, unstable, "Unrecognized option to `X`"},
    // Unstable flags, in their fixed order.
    {{"--force-run-in-process"}, {}, "The \"force-run-in-process\" flag is only accepted" + ending},
    {{"--exclude-should-panic"}, {}, "The \"exclude-should-panic\" flag is only accepted" + ending},
    {{"--ensure-time", "--report-time", "--fail-fast"},
     {},
     "The \"fail-fast\" flag is only accepted" + ending},
    {{"--ensure-time", "--report-time"}, {}, "The \"report-time\" flag is only accepted" + ending},
    {{"--ensure-time"}, {}, "The \"ensure-time\" flag is only accepted" + ending},
    {{"--shuffle"}, {}, "The \"shuffle\" flag is only accepted" + ending},
    {{"--shuffle-seed", "7"}, {}, "The \"shuffle-seed\" option is only accepted" + ending},
    {{"-Xunstable-options", "--shuffle-seed", "x"},
     unstable,
     "argument for --shuffle-seed must be a number (error: invalid digit found in string)"},
    {{"-Xunstable-options", "--shuffle-seed="},
     unstable,
     "argument for --shuffle-seed must be a number (error: cannot parse integer from empty string)"},
    {{"-Xunstable-options", "--shuffle-seed", "18446744073709551616"},
     unstable,
     "argument for --shuffle-seed must be a number (error: number too large to fit in target type)"},
    {{"-Xunstable-options", "--shuffle-seed", "x", "--include-ignored", "--ignored"},
     unstable,
     "argument for --shuffle-seed must be a number (error: invalid digit found in string)"},
    {{"--include-ignored", "--ignored", "--test-threads", "0"},
     {},
     "the options --include-ignored and --ignored are mutually exclusive"},
    {{"--test-threads", "0", "--color", "red"}, {}, "argument for --test-threads must not be 0"},
    {{"--test-threads=+0"}, {}, "argument for --test-threads must not be 0"},
    {{"--test-threads", "-1"},
     {},
     "argument for --test-threads must be a number > 0 (error: invalid digit found in string)"},
    {{"--test-threads="},
     {},
     "argument for --test-threads must be a number > 0 (error: cannot parse integer from empty string)"},
    {{"--test-threads", "99999999999999999999"},
     {},
     "argument for --test-threads must be a number > 0 (error: number too large to fit in target type)"},
    {{"--color", "red", "--format", "xml"},
     {},
     "argument for --color must be auto, always, or never (was red)"},
    {{"--format", "xml"}, {}, "argument for --format must be pretty, terse, json or junit (was xml)"},
    {{"--format", "json"}, {}, "The \"json\" format is only accepted" + ending},
    {{"--format=junit"}, unstable, "The \"junit\" format is only accepted" + ending},
};

TEST(RunnerOptions, RefusesWithTheExactMessage) {
    for (const auto& [args, environment, message] : refusals) {
        SCOPED_TRACE(testing::PrintToString(args));
        // These messages must come back as a returned error. A thrown Failure is not caught here
        // and would fail the test.
        EXPECT_EQ(describe(parse(args, environment)), message);
    }
}

// Help wins only once the arguments could be split: the refusal table still refuses -h followed by
// an unknown option, and -h given twice. Past that point a thread count of 0, an unstable flag
// without its gate and an unknown -X value no longer matter.
TEST(RunnerOptions, HelpWinsOverEveryLaterRefusal) {
    // The first list spells out its type so that the type of the whole sequence can be deduced;
    // the bare braces after it follow suit.
    for (const auto& args : {std::vector<std::string>{"-h"},
                             {"--help"},
                             {"--h"},
                             {"-qh"},
                             {"-h", "--test-threads", "0"},
                             {"--fail-fast", "--help", "-X", "nonsense"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        // Needs a name of its own, because `help` points into it.
        const OptionsOutcome outcome = parse(args);
        const auto* help = std::get_if<HelpShown>(&outcome);
        ASSERT_NE(help, nullptr) << describe(outcome);
        // The usage line carries the program name that parse passes on. Only the start is
        // compared, as the help text test covers the rest.
        EXPECT_TRUE(help->text.starts_with("Usage: cli_parse [OPTIONS] [FILTERS...]\n\nOptions:\n"));
    }
}

// A refusal does not end the calling test: it is recorded as a failure and default settings are
// returned, so later expectations of the same test may fail as a consequence. Look at the first
// message then.
RunSettings accepted(const std::vector<std::string>& args, const Environment& environment = {}) {
    // Not const, so that the settings can be moved out of it.
    OptionsOutcome outcome = parse(args, environment);
    if (auto* settings = std::get_if<RunSettings>(&outcome)) return std::move(*settings);
    ADD_FAILURE() << testing::PrintToString(args) << " gave " << describe(outcome);
    return {};
}

// The environment is empty too, so no variable can shift a default. The thread count, seed,
// thresholds and logfile stay unset instead of holding a zero or an empty value.
TEST(RunnerOptions, NoArgumentsGiveTheDefaults) {
    const RunSettings settings = accepted({});
    EXPECT_FALSE(settings.list);
    EXPECT_TRUE(settings.filters.empty());
    EXPECT_TRUE(settings.run_checks);
    EXPECT_FALSE(settings.run_benchmarks);
    EXPECT_EQ(settings.run_ignored, RunIgnored::No);
    EXPECT_FALSE(settings.test_threads.has_value());
    EXPECT_FALSE(settings.no_capture);
    EXPECT_EQ(settings.color, ColourChoice::Auto);
    EXPECT_EQ(settings.format, OutputFormat::Pretty);
    EXPECT_FALSE(settings.shuffle);
    EXPECT_FALSE(settings.shuffle_seed.has_value());
    EXPECT_FALSE(settings.time_options.has_value());
    EXPECT_FALSE(settings.logfile.has_value());
}

// A lone "-" is a filter like any other word. "--" ends the options, so --list and -q behind it
// become filters and switch on neither the listing nor the terse format.
TEST(RunnerOptions, FiltersKeepTheirOrderWhereverTheyStand) {
    using Filters = std::vector<std::string>;
    EXPECT_EQ(accepted({"a", "--exact", "b", "-"}).filters, (Filters{"a", "b", "-"}));
    EXPECT_EQ(accepted({"--exact", "a", "b", "-"}).filters, (Filters{"a", "b", "-"}));
    const RunSettings after_end = accepted({"a", "--", "--list", "-q"});
    EXPECT_EQ(after_end.filters, (Filters{"a", "--list", "-q"}));
    EXPECT_FALSE(after_end.list);
    EXPECT_EQ(after_end.format, OutputFormat::Pretty);
    // Skipped names go to a list of their own, in the order given, whether the value is inline or
    // the next argument.
    EXPECT_EQ(accepted({"--skip", "a", "--skip=b"}).skip, (Filters{"a", "b"}));
}

// The three spellings must give the same number; a plus sign is accepted in front of it.
TEST(RunnerOptions, ValuesMayBeInlineNextOrSigned) {
    for (const auto& args :
         {std::vector<std::string>{"--test-threads", "4"}, {"--test-threads=4"}, {"--test-threads", "+4"}}) {
        EXPECT_EQ(accepted(args).test_threads, 4u) << testing::PrintToString(args);
    }
    // A value is taken whatever it looks like.
    EXPECT_EQ(accepted({"--logfile", "--list"}).logfile, "--list");
    // Only the first equals sign separates the name from the value, so a value may contain more of
    // them.
    EXPECT_EQ(accepted({"--logfile=a=b"}).logfile, "a=b");
}

// Also shows how options that touch the same setting combine, such as -q with --format and --bench
// with --test.
TEST(RunnerOptions, FormatQuietColourAndFlags) {
    EXPECT_EQ(accepted({"-q"}).format, OutputFormat::Terse);
    // An explicit --format beats -q, which would give the terse format by itself.
    EXPECT_EQ(accepted({"-q", "--format", "pretty"}).format, OutputFormat::Pretty);
    EXPECT_EQ(accepted({"--format=terse"}).format, OutputFormat::Terse);
    EXPECT_EQ(accepted({"--color", "never"}).color, ColourChoice::Never);
    EXPECT_EQ(accepted({"--color=always"}).color, ColourChoice::Always);
    EXPECT_EQ(accepted({"--ignored"}).run_ignored, RunIgnored::Only);
    EXPECT_EQ(accepted({"--include-ignored"}).run_ignored, RunIgnored::Include);
    // --bench alone turns the checks off; adding --test brings them back.
    const RunSettings bench = accepted({"--bench"});
    EXPECT_FALSE(bench.run_checks);
    EXPECT_TRUE(bench.run_benchmarks);
    EXPECT_TRUE(accepted({"--bench", "--test"}).run_checks);
    const RunSettings flags = accepted({"--list", "--exact", "--show-output"});
    // Three flags share one expectation, so a failure does not tell which of them was lost.
    EXPECT_TRUE(flags.list && flags.exact && flags.show_output);
}

// A flag settles the matter even against a variable of "0". Without a flag the variable turns
// capture off for any text but "0", and the empty value counts as such a text.
TEST(RunnerOptions, CaptureOffFromFlagsOrVariable) {
    EXPECT_TRUE(accepted({"--no-capture"}).no_capture);
    EXPECT_TRUE(accepted({"--nocapture"}).no_capture);
    EXPECT_TRUE(accepted({"--nocapture"}, {{"CHECK_NOCAPTURE", "0"}}).no_capture);
    EXPECT_TRUE(accepted({}, {{"CHECK_NOCAPTURE", "1"}}).no_capture);
    EXPECT_TRUE(accepted({}, {{"CHECK_NOCAPTURE", ""}}).no_capture);
    EXPECT_FALSE(accepted({}, {{"CHECK_NOCAPTURE", "0"}}).no_capture);
    EXPECT_FALSE(accepted({}, {{"CHECK_NOCAPTURE", "\xff"}}).no_capture);  // not text: unset
}

// The gate asks only that CHECK_UNSTABLE is set to valid text: the empty value opens it, while the
// byte \xff counts as unset and leads to the same refusal as no variable at all.
TEST(RunnerOptions, UnstableOptionsOpenOnlyWithSwitchAndGate) {
    EXPECT_EQ(accepted({"-X", "unstable-options", "--format", "json"}, unstable).format, OutputFormat::Json);
    EXPECT_EQ(accepted({"-Xunstable-options", "--format=junit"}, {{"CHECK_UNSTABLE", ""}}).format,
              OutputFormat::Junit);
    EXPECT_EQ(describe(parse({"-Xunstable-options"}, {{"CHECK_UNSTABLE", "\xff"}})), gate_refusal);

    const RunSettings open = accepted({"-Xunstable-options", "--fail-fast", "--force-run-in-process",
                                       "--exclude-should-panic", "--shuffle", "--shuffle-seed", "+7"},
                                      unstable);
    // The flag --exclude-should-panic sets exclude_should_fail; the two names differ.
    EXPECT_TRUE(open.fail_fast && open.force_run_in_process && open.exclude_should_fail && open.shuffle);
    EXPECT_EQ(open.shuffle_seed, 7u);
}

// With the switch and the gate in place the variables stand in for the flags, and a seed from the
// command line wins: 3 is kept although the variable says 9.
TEST(RunnerOptions, ShuffleVariablesAreReadOnlyWhileOpen) {
    const Environment shuffle_env{
        {"CHECK_UNSTABLE", "1"}, {"CHECK_SHUFFLE", "1"}, {"CHECK_SHUFFLE_SEED", "9"}};
    const RunSettings open = accepted({"-Xunstable-options"}, shuffle_env);
    EXPECT_TRUE(open.shuffle);
    EXPECT_EQ(open.shuffle_seed, 9u);
    EXPECT_EQ(accepted({"-Xunstable-options", "--shuffle-seed", "3"}, shuffle_env).shuffle_seed, 3u);
    EXPECT_FALSE(accepted({"-Xunstable-options"}, {{"CHECK_UNSTABLE", "1"}, {"CHECK_SHUFFLE", "0"}}).shuffle);

    // The seed is not a number and would stop the runner if it were used. Being accepted without
    // -X shows that its value plays no part then.
    const RunSettings closed = accepted({}, {{"CHECK_SHUFFLE", "1"}, {"CHECK_SHUFFLE_SEED", "not a number"}});
    EXPECT_FALSE(closed.shuffle);
    EXPECT_FALSE(closed.shuffle_seed.has_value());
}

TEST(RunnerOptions, TimeVariablesSetTheirKindsThresholds) {
    using std::chrono::milliseconds;
    // CHECK_TIME_UNIT is left out to show its default of 50 and 100 ms. "+7,7" shows that a plus
    // sign is accepted and that the warn time may equal the critical time; only a larger one is
    // turned down.
    const Environment environment{
        {"CHECK_UNSTABLE", "1"}, {"CHECK_TIME_INTEGRATION", "500,2000"}, {"CHECK_TIME_DOC", "+7,7"}};
    const RunSettings report = accepted({"-Xunstable-options", "--report-time"}, environment);
    ASSERT_TRUE(report.time_options.has_value());
    EXPECT_FALSE(report.time_options->error_on_excess);
    EXPECT_EQ(report.time_options->integration.warn, milliseconds(500));
    EXPECT_EQ(report.time_options->integration.critical, milliseconds(2000));
    EXPECT_EQ(report.time_options->doc.warn, milliseconds(7));
    EXPECT_EQ(report.time_options->doc.critical, milliseconds(7));
    EXPECT_EQ(report.time_options->unit.warn, milliseconds(50));  // unset: default
    EXPECT_EQ(report.time_options->unit.critical, milliseconds(100));

    // --ensure-time fills the thresholds without --report-time and, unlike it, also sets
    // error_on_excess.
    EXPECT_TRUE(accepted({"-Xunstable-options", "--ensure-time"}, environment).time_options->error_on_excess);
    // Never read without --report-time or --ensure-time, so a bad value does no harm.
    EXPECT_FALSE(accepted({}, {{"CHECK_TIME_UNIT", "nonsense"}}).time_options.has_value());
}

// The critical time is 2 to the power of 64 minus 1 milliseconds, about 1.8e19. In nanoseconds
// that is a million times more, about 1.8e25, while a signed 64-bit count ends near 9.2e18. The
// threshold must become the largest duration, since a wrapped value could turn into a short or
// negative limit.
TEST(RunnerOptions, ThresholdsBeyondTheClockSaturate) {
    const RunSettings settings =
        accepted({"-Xunstable-options", "--report-time"},
                 {{"CHECK_UNSTABLE", "1"}, {"CHECK_TIME_UNIT", "1,18446744073709551615"}});
    EXPECT_EQ(settings.time_options->unit.critical, std::chrono::nanoseconds::max());
}

// Shaped like Refusal, but the message is expected in a thrown Failure and not in a returned
// error.
struct Stop {
    std::vector<std::string> args;
    Environment environment;
    std::string message;
};

// A wrong argument comes back as an OptionError, but a variable that cannot be used leaves the
// parser as an exception, so these cases need a test of their own.
TEST(RunnerOptions, UnusableVariablesStopTheRunner) {
    const std::vector<std::string> report_time{"-Xunstable-options", "--report-time"};
    // Two cases need a closer look. With both CHECK_TIME_UNIT and CHECK_TIME_DOC unusable, the
    // unit variable is the one reported, so it is checked first. "1,2,3" is split at its first
    // comma only, into 1 and "2,3", and the second part is then not a number; the message is
    // therefore not the one about a missing comma, which "500" gets.
    const Stop stops[] = {
        {{"-Xunstable-options"},
         {{"CHECK_UNSTABLE", "1"}, {"CHECK_SHUFFLE_SEED", "abc"}},
         "CHECK_SHUFFLE_SEED is `abc`, should be a number."},
        {report_time,
         {{"CHECK_UNSTABLE", "1"}, {"CHECK_TIME_INTEGRATION", "500"}},
         "Duration variable CHECK_TIME_INTEGRATION expected to have 2 numbers separated by comma, but got "
         "500"},
        {report_time,
         {{"CHECK_UNSTABLE", "1"}, {"CHECK_TIME_UNIT", "x,5"}, {"CHECK_TIME_DOC", "5"}},
         "Duration value in variable CHECK_TIME_UNIT is expected to be a number, but got x"},
        {report_time,
         {{"CHECK_UNSTABLE", "1"}, {"CHECK_TIME_DOC", "1,2,3"}},
         "Duration value in variable CHECK_TIME_DOC is expected to be a number, but got 2,3"},
        {report_time,
         {{"CHECK_UNSTABLE", "1"}, {"CHECK_TIME_INTEGRATION", "2000,500"}},
         "Test execution warn time should be less or equal to the critical time"},
    };
    for (const auto& [args, environment, message] : stops) {
        SCOPED_TRACE(message);
        try {
            (void)parse(args, environment);
            // Reached only when parse returns, whatever the outcome, so a returned refusal counts
            // as a mistake here too.
            ADD_FAILURE() << "no stop";
        } catch (const Failure& failure) {
            // Only a Failure is caught; another kind of exception would leave the loop and fail
            // the test.
            EXPECT_EQ(failure.what(), message);
        }
    }
}

}  // namespace
}  // namespace runner
