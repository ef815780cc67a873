/*
 * Checks which environment variables reach the runner, when each is read and what an unusable
 * value does. A table of rows drives the main test: handed_on runs the readings in order over a
 * made-up environment and flattens the outcome to one line, which a row matches whole or in part.
 * A second test sends a recording lookup through the same readings to see which names they ask
 * for. Both walk variable_table, and a variable added there without a row here fails the first
 * test. The remaining tests call the colour, backtrace and stack size readings directly.
 */
#include "runner/options/environment_reading.hpp"

#include <gtest/gtest.h>
#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <functional>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "runner/core/check.hpp"
#include "runner/options/environment_table.hpp"
#include "runner/options/runner_options.hpp"
#include "tests/unit/runner/options/environment_fixture.hpp"

namespace runner {
namespace {

using testing_environment::Environment;
using testing_environment::lookup_in;

// A set value is quoted and an unset one is a bare dash, so a variable set to the empty string
// prints as two quotes and cannot be mistaken for an unset one.
std::string shown(const std::optional<std::string>& value) {
    return value ? "'" + *value + "'" : "-";
}

// Joins warn and critical with a comma, as the variables themselves do: 5 ms and 10 ms print as
// 5,10.
std::string milliseconds(const TimeThreshold& threshold) {
    using std::chrono::duration_cast;
    using ms = std::chrono::milliseconds;
    // duration_cast drops whatever is below a whole millisecond.
    return std::to_string(duration_cast<ms>(threshold.warn).count()) + "," +
           std::to_string(duration_cast<ms>(threshold.critical).count());
}

// Everything the options hand on, read in the runner's order at each of its moments, as one
// line; a stop or a refusal instead when one comes.
std::string handed_on(const std::vector<std::string>& args, const Environment& environment) {
    // The lookup keeps a reference to `environment`, which belongs to the caller and lives through
    // the whole call.
    const EnvLookup env = lookup_in(environment);
    std::ostringstream line;
    try {
        // Read before the parse, as it belongs to the start of the run. Truth values print as 1 or
        // 0, which is the form the rows expect.
        line << " backtrace=" << backtrace_requested_by(env);
        const OptionsOutcome outcome = parse_runner_options(args, "cli_parse", env);
        // A refusal replaces the line: the backtrace piece already written is dropped, so the row
        // can compare the whole text.
        if (const auto* refusal = std::get_if<OptionError>(&outcome)) return "refused: " + refusal->message;
        const RunSettings& settings = std::get<RunSettings>(outcome);
        line << " no_capture=" << settings.no_capture << " shuffle=" << settings.shuffle
             << " seed=" << (settings.shuffle_seed ? std::to_string(*settings.shuffle_seed) : "-");
        // These pieces are missing from the line unless the parse filled time_options, so a row
        // that expects a threshold must also pass --report-time or --ensure-time.
        if (settings.time_options) {
            line << " unit=" << milliseconds(settings.time_options->unit)
                 << " integration=" << milliseconds(settings.time_options->integration)
                 << " doc=" << milliseconds(settings.time_options->doc);
        }
        // The index counts from 0: with a total of 3 and an index of +2 the line holds shard=2/3,
        // the last shard.
        if (settings.shard) line << " shard=" << settings.shard->index << "/" << settings.shard->total;
        line << " status=" << shown(settings.shard_status_file) << " junit=" << shown(settings.junit_file)
             << " marker=" << shown(settings.premature_exit_file) << " filters=";
        // Filters are quoted and written without a separator, so 'live''parse_send' shows both
        // their number and their order, with the command line before the variable.
        for (const std::string& filter : settings.filters) line << "'" << filter << "'";
        // Needs the finished settings, since they decide whether CHECK_THREADS counts. The value 0
        // stops the runner by itself, but with --list or --test-threads 2 the rows expect a dash
        // and no stop.
        const std::optional<std::size_t> threads = read_thread_count(env, settings);
        line << " threads=" << (threads ? std::to_string(*threads) : "-");
        const ColourEnvironment colour = read_colour_environment(env);
        line << " no_colour=" << colour.no_colour_requested << " term=" << shown(colour.terminal.term)
             << " terminfo=" << shown(colour.terminal.terminfo)
             << " terminfo_dirs=" << shown(colour.terminal.terminfo_dirs)
             << " home=" << shown(colour.terminal.home) << " msyscon=" << shown(colour.terminal.msyscon);
        // The closing space marks the end of the last value, so the row stack=8388608 with its
        // trailing space cannot match a longer number.
        line << " stack=" << read_worker_stack_size(env) << " ";
    } catch (const Failure& failure) {
        // A Failure thrown by one of the readings discards the pieces gathered so far; only its
        // message is compared.
        return "stop: " + failure.message();
    }
    return line.str();
}

// Only the switch. The row must also put CHECK_UNSTABLE into `also`, or the parse ends with
// gate_refusal.
const std::vector<std::string> unstable = {"-X", "unstable-options"};
// With CHECK_UNSTABLE set, this makes the parse read the three CHECK_TIME variables.
const std::vector<std::string> report_time = {"-X", "unstable-options", "--report-time"};
const std::string gate_refusal =
    "the option `X` is only accepted while the CHECK_UNSTABLE environment variable is set";

// One variable under test, the options around it and what must come of it. An effect that is
// neither a stop nor a refusal is searched for with a space in front, so it has to begin with a
// whole name, as seed=42 does.
struct Row {
    std::string variable;
    std::string value;
    std::vector<std::string> args;
    // "stop: TEXT" or "refused: TEXT", whole; otherwise a piece of what is handed on.
    std::string effect;
    // Other variables the row depends on, such as the gate or the second half of a shard. The
    // tested variable is written over them, so an entry of the same name would be lost.
    Environment also{};
};

// The byte \xff is never valid UTF-8 and shows how each variable is read. Switches such as
// CHECK_BACKTRACE and NO_COLOR count as set, text such as TERM or CHECK_NOCAPTURE counts as unset,
// and paths such as HOME or XML_OUTPUT_FILE keep the raw byte. Where the value is quoted in a
// stop, the byte turns into the replacement character, \xef\xbf\xbd. The seed 18446744073709551616
// is 2 to the power of 64, one more than an unsigned 64-bit number holds. Rows with a bad value
// and no stop show that the variable is ignored under those options.
const Row rows[] = {
    {"CHECK_BACKTRACE", "1", {}, "backtrace=1"},
    {"CHECK_BACKTRACE", "00", {}, "backtrace=1"},
    {"CHECK_BACKTRACE", "\xff", {}, "backtrace=1"},
    {"CHECK_BACKTRACE", "0", {}, "backtrace=0"},
    {"CHECK_BACKTRACE", "", {}, "backtrace=0"},
    {"CHECK_UNSTABLE", "", {"-X", "unstable-options", "--shuffle"}, "shuffle=1"},
    {"CHECK_UNSTABLE", "\xc3\xa9", {"-X", "unstable-options", "--shuffle"}, "shuffle=1"},
    {"CHECK_UNSTABLE", "\xff", {"-X", "unstable-options"}, "refused: " + gate_refusal},
    {"CHECK_NOCAPTURE", "1", {}, "no_capture=1"},
    {"CHECK_NOCAPTURE", "", {}, "no_capture=1"},
    {"CHECK_NOCAPTURE", "0", {}, "no_capture=0"},
    {"CHECK_NOCAPTURE", "\xff", {}, "no_capture=0"},
    {"CHECK_NOCAPTURE", "0", {"--no-capture"}, "no_capture=1"},
    {"CHECK_SHUFFLE", "1", unstable, "shuffle=1", {{"CHECK_UNSTABLE", "1"}}},
    {"CHECK_SHUFFLE", "0", unstable, "shuffle=0", {{"CHECK_UNSTABLE", "1"}}},
    {"CHECK_SHUFFLE", "\xff", unstable, "shuffle=0", {{"CHECK_UNSTABLE", "1"}}},
    {"CHECK_SHUFFLE", "1", {}, "shuffle=0"},
    {"CHECK_SHUFFLE_SEED", "+42", unstable, "seed=42", {{"CHECK_UNSTABLE", "1"}}},
    {"CHECK_SHUFFLE_SEED", "x", {}, "seed=-"},
    {"CHECK_SHUFFLE_SEED",
     "x",
     {"-X", "unstable-options", "--shuffle-seed", "3"},
     "seed=3",
     {{"CHECK_UNSTABLE", "1"}}},
    {"CHECK_SHUFFLE_SEED",
     "1\xff",
     unstable,
     "stop: CHECK_SHUFFLE_SEED is `1\xef\xbf\xbd`, should be a number.",
     {{"CHECK_UNSTABLE", "1"}}},
    {"CHECK_SHUFFLE_SEED",
     "18446744073709551616",
     unstable,
     "stop: CHECK_SHUFFLE_SEED is `18446744073709551616`, should be a number.",
     {{"CHECK_UNSTABLE", "1"}}},
    {"CHECK_TIME_UNIT", "5,10", report_time, "unit=5,10 integration=500,1000", {{"CHECK_UNSTABLE", "1"}}},
    {"CHECK_TIME_UNIT", "bad", {}, "no_capture=0"},
    {"CHECK_TIME_INTEGRATION",
     "500,2000",
     {"-X", "unstable-options", "--ensure-time"},
     "integration=500,2000",
     {{"CHECK_UNSTABLE", "1"}}},
    {"CHECK_TIME_INTEGRATION",
     "2000,500",
     report_time,
     "stop: Test execution warn time should be less or equal to the critical time",
     {{"CHECK_UNSTABLE", "1"}}},
    {"CHECK_TIME_INTEGRATION",
     "500",
     report_time,
     "stop: Duration variable CHECK_TIME_INTEGRATION expected to have 2 numbers separated by comma, but got "
     "500",
     {{"CHECK_UNSTABLE", "1"}}},
    {"CHECK_TIME_DOC",
     "1,x\xff",
     report_time,
     "stop: Duration value in variable CHECK_TIME_DOC is expected to be a number, but got x\xef\xbf\xbd",
     {{"CHECK_UNSTABLE", "1"}}},
    {"CHECK_TIME_DOC", "1,2", report_time, "doc=1,2 ", {{"CHECK_UNSTABLE", "1"}}},
    {"TEST_TOTAL_SHARDS", "3", {}, "shard=2/3", {{"TEST_SHARD_INDEX", "+2"}}},
    {"TEST_TOTAL_SHARDS",
     "0",
     {},
     "stop: TEST_TOTAL_SHARDS is `0`, should be a positive integer.",
     {{"TEST_SHARD_INDEX", "0"}}},
    {"TEST_TOTAL_SHARDS",
     "2",
     {},
     "stop: TEST_TOTAL_SHARDS is set but TEST_SHARD_INDEX is not; a shard needs both."},
    {"TEST_SHARD_INDEX",
     "1",
     {},
     "stop: TEST_SHARD_INDEX is set but TEST_TOTAL_SHARDS is not; a shard needs both."},
    {"TEST_SHARD_INDEX",
     "3\xff",
     {},
     "stop: TEST_SHARD_INDEX is `3\xef\xbf\xbd`, should be a number from 0 to 2 (TEST_TOTAL_SHARDS is 3).",
     {{"TEST_TOTAL_SHARDS", "3"}}},
    {"TEST_SHARD_STATUS_FILE",
     "s\xff",
     {},
     "status='s\xff'",
     {{"TEST_TOTAL_SHARDS", "1"}, {"TEST_SHARD_INDEX", "0"}}},
    {"TEST_SHARD_STATUS_FILE", "s", {}, "status=-"},
    {"XML_OUTPUT_FILE", "out\xff.xml", {}, "junit='out\xff.xml'"},
    {"TEST_PREMATURE_EXIT_FILE", "m\xff", {}, "marker='m\xff'"},
    {"TESTBRIDGE_TEST_ONLY", "parse_send", {"live"}, "filters='live''parse_send'"},
    {"TESTBRIDGE_TEST_ONLY",
     "pars\xff",
     {},
     "stop: TESTBRIDGE_TEST_ONLY is `pars\xef\xbf\xbd`, should be valid UTF-8."},
    {"CHECK_THREADS", "+3", {}, "threads=3"},
    {"CHECK_THREADS", "0", {}, "stop: CHECK_THREADS is `0`, should be a positive integer."},
    {"CHECK_THREADS", "\xff", {}, "stop: CHECK_THREADS is `\xef\xbf\xbd`, should be a positive integer."},
    {"CHECK_THREADS", "0", {"--list"}, "threads=-"},
    {"CHECK_THREADS", "0", {"--test-threads", "2"}, "threads=-"},
    {"NO_COLOR", "1", {}, "no_colour=1"},
    {"NO_COLOR", "\xff", {}, "no_colour=1"},
    {"NO_COLOR", "", {}, "no_colour=0"},
    {"TERM", "xterm", {}, "term='xterm'"},
    {"TERM", "xterm\xff", {}, "term=-"},
    {"TERMINFO", "/t\xff", {}, "terminfo='/t\xff'"},
    {"TERMINFO_DIRS", "/a::/b", {}, "terminfo_dirs='/a::/b'"},
    {"TERMINFO_DIRS", "/a\xff", {}, "terminfo_dirs=-"},
    {"HOME", "/h\xff", {}, "home='/h\xff'"},
    {"MSYSCON", "mintty.exe", {}, "msyscon='mintty.exe'"},
    {"MSYSCON", "mintty.exe\xff", {}, "msyscon=-"},
    {"CHECK_MIN_STACK", "+8388608", {}, "stack=8388608 "},
    {"CHECK_MIN_STACK", "lots", {}, "stack=2097152 "},
};

// As RefusesWithTheExactMessage does for the options: each variable, its value and the options
// around it, with what the runner is handed or the exact text it stops with.
TEST(EnvironmentTable, EachVariableHasItsEffectOrItsExactStop) {
    for (const Row& row : rows) {
        // PrintToString escapes bytes such as \xff, so the trace stays readable for values that
        // are not text.
        SCOPED_TRACE(row.variable + "=" + testing::PrintToString(row.value) + " " +
                     testing::PrintToString(row.args));
        // A copy, because the rows are constant and the tested variable has to be added to it.
        Environment environment = row.also;
        environment[row.variable] = row.value;
        const std::string got = handed_on(row.args, environment);
        // A stop or a refusal is all that handed_on returns, so it must match to the last
        // character.
        if (row.effect.starts_with("stop: ") || row.effect.starts_with("refused: ")) {
            EXPECT_EQ(got, row.effect);
        } else {
            // The space in front keeps a name from matching the end of another one: unit= also
            // ends junit=.
            EXPECT_NE(got.find(" " + row.effect), std::string::npos) << got;
        }
    }
    // Keeps rows and table in step. A variable counts as covered only when it is the tested one of
    // a row, not when it merely appears in `also`.
    for (const VariableSpec& variable : variable_table) {
        const auto rows_of = std::count_if(std::begin(rows), std::end(rows),
                                           [&](const Row& row) { return row.variable == variable.name; });
        EXPECT_GE(rows_of, 1) << variable.name << " has no row";
    }
}

// Every reading asks for the variables of its own moment and no others; the parse reads a
// variable only under the condition its row names (here: with every condition met).
TEST(EnvironmentTable, EachReadingAsksOnlyForTheVariablesOfItsMoment) {
    // The value 1 meets the conditions at once: it opens the gate, asks for shuffling and is a
    // valid seed, thread count and shard index.
    Environment everything;
    for (const VariableSpec& variable : variable_table) everything[std::string(variable.name)] = "1";
    // A single number would stop the parse here, because these three need a warn and a critical
    // time.
    everything["CHECK_TIME_UNIT"] = everything["CHECK_TIME_INTEGRATION"] = everything["CHECK_TIME_DOC"] =
        "1,2";
    // The index is 1 from the loop above and must stay below the total. With a total of 1 only
    // index 0 would be allowed and the parse would stop.
    everything["TEST_TOTAL_SHARDS"] = "2";
    // A set, so a name asked for twice within one reading still counts once.
    std::set<std::string, std::less<>> asked;
    // Notes the name before looking it up, so a variable that is asked for but not set is recorded
    // too.
    const EnvLookup recording = [&](std::string_view name) -> std::optional<std::string> {
        asked.insert(std::string(name));
        const auto found = everything.find(name);
        if (found == everything.end()) return std::nullopt;
        return found->second;
    };
    const auto moment_of = [](std::string_view name) {
        for (const VariableSpec& variable : variable_table) {
            if (variable.name == name) return variable.when;
        }
        // A reading that asks for a name unknown to the table fails here; the value returned after
        // that only completes the function.
        ADD_FAILURE() << name << " is not in the table";
        return ReadMoment::EntryStart;
    };
    // Judges the names noted since the last call: each must belong to one of `moments`, and there
    // must be exactly `count` of them, so neither a foreign nor a forgotten variable passes. It
    // then empties the record, so it has to follow each reading directly, or the names of two
    // readings would be counted together.
    const auto expect_only = [&](std::set<ReadMoment> moments, std::size_t count) {
        for (const std::string& name : asked) {
            EXPECT_TRUE(moments.contains(moment_of(name))) << name;
        }
        EXPECT_EQ(asked.size(), count);
        asked.clear();
    };

    (void)backtrace_requested_by(recording);
    expect_only({ReadMoment::EntryStart}, 1);
    // Leaves out --no-capture on purpose, since with that flag CHECK_NOCAPTURE is not asked for
    // and the count would fall short.
    const OptionsOutcome outcome = parse_runner_options(report_time, "cli_parse", recording);
    // Must end the test on failure, as std::get below would throw for a refusal.
    ASSERT_TRUE(std::holds_alternative<RunSettings>(outcome));
    // Both moments fall inside the one parse call, so their names are checked together, 13 in all.
    expect_only({ReadMoment::Parsing, ReadMoment::SettingsDone}, 7 + 6);
    (void)read_thread_count(recording, std::get<RunSettings>(outcome));
    // Neither --list nor --test-threads was given above, so the variable is still needed.
    expect_only({ReadMoment::WorkerCount}, 1);
    (void)read_colour_environment(recording);
    // NO_COLOR is set to 1 here, yet the terminal variables are asked for as well: the reading
    // does not end once colour is turned down.
    expect_only({ReadMoment::RunFormatter}, 6);
    (void)read_worker_stack_size(recording);
    expect_only({ReadMoment::RunWorkers}, 1);

    // Without the conditions the parse reads none of the conditional variables.
    (void)parse_runner_options(std::vector<std::string>{"--no-capture"}, "cli_parse", recording);
    // The record was emptied by the last expect_only, so it holds the names of this parse alone.
    // Even the gate is left unread when there is no -X.
    for (const char* conditional :
         {"CHECK_UNSTABLE", "CHECK_TIME_UNIT", "CHECK_SHUFFLE", "CHECK_SHUFFLE_SEED", "CHECK_NOCAPTURE"}) {
        EXPECT_FALSE(asked.contains(conditional)) << conditional;
    }
}

// The content does not matter, so "0" and a byte that is not text also ask for no colour. The
// lookup gives the same value for whatever name it gets, which is enough because only
// no_colour_requested is compared.
TEST(ColourEnvironment, NoColorCountsWhenSetToAnythingButEmpty) {
    const std::pair<std::optional<std::string>, bool> rows[] = {
        {std::nullopt, false}, {"", false}, {"1", true}, {"0", true}, {"\xff", true}};
    for (const auto& [value, requested] : rows) {
        EXPECT_EQ(read_colour_environment([&](std::string_view) { return value; }).no_colour_requested,
                  requested)
            << ::testing::PrintToString(value);
    }
}

// TERM and TERMINFO both hold a bad byte, but only TERM is dropped: TERMINFO is a path and keeps
// its bytes. TERMINFO_DIRS is missing from the map and simply stays unset.
TEST(TerminalEnv, TextVariablesThatAreNotUtf8CountAsUnset) {
    const std::map<std::string, std::string, std::less<>> values = {
        {"TERM", "xterm\xff"}, {"TERMINFO", "/t\xff"}, {"MSYSCON", "mintty.exe"}};
    const TerminalEnv env = read_colour_environment([&](std::string_view name) -> std::optional<std::string> {
                                const auto found = values.find(name);
                                if (found == values.end()) return std::nullopt;
                                return found->second;
                            }).terminal;
    EXPECT_EQ(env.term, std::nullopt);
    EXPECT_EQ(env.terminfo, "/t\xff");
    EXPECT_EQ(env.terminfo_dirs, std::nullopt);
    EXPECT_EQ(env.msyscon, "mintty.exe");
}

// Only an empty value or "0" leaves the hint.
TEST(BacktraceVariable, AsksForATraceUnlessEmptyOrZero) {
    // The value is compared as text and not as a number, which is why "00" asks for a trace and
    // "0" does not.
    const struct {
        std::optional<std::string> value;
        bool requested;
    } cases[] = {{std::nullopt, false}, {"", false}, {"0", false}, {"1", true}, {"full", true}, {"00", true}};
    for (const auto& [value, requested] : cases) {
        // Answers to one name only, so the cases that expect a trace would fail if the reading
        // used another variable.
        const EnvLookup env = [&value](std::string_view name) -> std::optional<std::string> {
            if (name != "CHECK_BACKTRACE") return std::nullopt;
            return value;
        };
        EXPECT_EQ(backtrace_requested_by(env), requested) << value.value_or("(unset)");
    }
}

// Unset, empty and unreadable values all give 2 * 1024 * 1024 = 2097152 bytes, the number that the
// CHECK_MIN_STACK row for "lots" expects. A leading plus sign is accepted.
TEST(WorkerStack, DecimalByteCountOrTwoMebibytes) {
    EXPECT_EQ(stack_size_from(std::nullopt), 2u * 1024 * 1024);
    EXPECT_EQ(stack_size_from("8388608"), 8u * 1024 * 1024);
    // Above every system's minimum (131072 on 64-bit ARM), so kept as given.
    EXPECT_EQ(stack_size_from("+1048576"), 1024u * 1024);
    EXPECT_EQ(stack_size_from("lots"), 2u * 1024 * 1024);
    EXPECT_EQ(stack_size_from(""), 2u * 1024 * 1024);
    // A number that is too small is raised to the minimum instead of falling back to the default.
    // The cast gives both sides the same type, since the macro may yield a signed value.
    EXPECT_EQ(stack_size_from("1"), static_cast<std::size_t>(PTHREAD_STACK_MIN))
        << "below the system's minimum no thread could start";
}

}  // namespace
}  // namespace runner
