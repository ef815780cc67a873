// Every environment variable the runner programs read: its name, the rule its value follows and
// the moment of the run at which it is read. Reading sites name the moment and rule they expect,
// and the build fails when the table says otherwise.
#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace runner {

enum class Variable {
    Backtrace,
    UnstableGate,
    UnitTime,
    IntegrationTime,
    DocTime,
    Shuffle,
    ShuffleSeed,
    NoCapture,
    TotalShards,
    ShardIndex,
    ShardStatusFile,
    JunitFile,
    PrematureExitFile,
    FarmFilter,
    Threads,
    NoColour,
    Term,
    Terminfo,
    TerminfoDirs,
    Home,
    Msyscon,
    MinStack,
};
inline constexpr std::size_t variable_count = 22;

enum class VariableRule {
    Switch,         // on unless exactly "0"; a value that is not UTF-8 counts as unset
    Gate,           // present with a UTF-8 value, the empty text included
    Request,        // on when set to anything but the empty text, whatever its bytes
    TraceSwitch,    // on when set to anything but the empty text or "0", whatever its bytes
    Text,           // a UTF-8 value; any other counts as unset
    Bytes,          // taken as it is (a path)
    StrictText,     // a UTF-8 value; any other stops the runner
    Decimal,        // an unsigned 64-bit decimal; anything else stops the runner
    PositiveCount,  // a decimal from 1 to the largest size; anything else stops the runner
    ShardCount,     // with ShardIndex, both or neither: a positive decimal; else a stop
    ShardPosition,  // with ShardCount: a decimal below the count; else a stop
    Thresholds,     // WARN,CRITICAL in milliseconds, warn not above critical; else a stop
    ByteCount,      // a decimal byte count; anything else leaves the default
};

enum class ReadMoment {
    EntryStart,    // first in the runner's entry, before anything can fail
    Parsing,       // while the options are read, only under the row's condition
    SettingsDone,  // once every option has been accepted
    WorkerCount,   // after the test farm's files are placed, in a run without --test-threads
    RunFormatter,  // when a run's report formatter is made
    RunWorkers,    // when a run prepares its workers, before the first one starts
};

struct VariableSpec {
    Variable id;
    std::string_view name;
    VariableRule rule;
    ReadMoment when;
    std::string_view condition;  // within the moment; empty: always
};

namespace detail {

constexpr std::array<VariableSpec, variable_count> make_variable_table() {
    using enum Variable;
    using enum VariableRule;
    using enum ReadMoment;
    return {{
        {Backtrace, "CHECK_BACKTRACE", TraceSwitch, EntryStart, ""},
        {UnstableGate, "CHECK_UNSTABLE", Gate, Parsing, "only when the unstable switch is given"},
        {UnitTime, "CHECK_TIME_UNIT", Thresholds, Parsing,
         "only when --report-time or --ensure-time is accepted"},
        {IntegrationTime, "CHECK_TIME_INTEGRATION", Thresholds, Parsing,
         "only when --report-time or --ensure-time is accepted"},
        {DocTime, "CHECK_TIME_DOC", Thresholds, Parsing,
         "only when --report-time or --ensure-time is accepted"},
        {Shuffle, "CHECK_SHUFFLE", Switch, Parsing,
         "only when the unstable options are open and --shuffle is absent"},
        {ShuffleSeed, "CHECK_SHUFFLE_SEED", Decimal, Parsing,
         "only when the unstable options are open and --shuffle-seed is absent"},
        {NoCapture, "CHECK_NOCAPTURE", Switch, Parsing,
         "only when neither --no-capture nor --nocapture is given"},
        {TotalShards, "TEST_TOTAL_SHARDS", ShardCount, SettingsDone, ""},
        {ShardIndex, "TEST_SHARD_INDEX", ShardPosition, SettingsDone, ""},
        {ShardStatusFile, "TEST_SHARD_STATUS_FILE", Bytes, SettingsDone, "only when the run is a shard"},
        {JunitFile, "XML_OUTPUT_FILE", Bytes, SettingsDone, ""},
        {PrematureExitFile, "TEST_PREMATURE_EXIT_FILE", Bytes, SettingsDone, ""},
        {FarmFilter, "TESTBRIDGE_TEST_ONLY", StrictText, SettingsDone, ""},
        {Threads, "CHECK_THREADS", PositiveCount, WorkerCount, "never in the listing mode"},
        {NoColour, "NO_COLOR", Request, RunFormatter, ""},
        {Term, "TERM", Text, RunFormatter, ""},
        {Terminfo, "TERMINFO", Bytes, RunFormatter, ""},
        {TerminfoDirs, "TERMINFO_DIRS", Text, RunFormatter, ""},
        {Home, "HOME", Bytes, RunFormatter, ""},
        {Msyscon, "MSYSCON", Text, RunFormatter, ""},
        {MinStack, "CHECK_MIN_STACK", ByteCount, RunWorkers, ""},
    }};
}

}  // namespace detail

inline constexpr std::array<VariableSpec, variable_count> variable_table = detail::make_variable_table();

constexpr const VariableSpec& variable_spec(Variable id) {
    return variable_table[static_cast<std::size_t>(id)];
}

// The name of a variable read at `At` by `Rule`: a reading site that disagrees with the table
// does not compile.
template <Variable Id, ReadMoment At, VariableRule Rule>
constexpr std::string_view variable_name() {
    static_assert(variable_spec(Id).when == At, "the table reads this variable at another moment");
    static_assert(variable_spec(Id).rule == Rule, "the table gives this variable another rule");
    return variable_spec(Id).name;
}

}  // namespace runner
