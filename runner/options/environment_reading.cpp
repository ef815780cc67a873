/*
 * Reads the runner's environment variables into plain values for the options, the thread count,
 * the colour decision and the worker stacks. Each reader gets its variable's name from
 * variable_name with the moment and rule it expects, so changing a table row means changing the
 * reader as well. Unusable seeds, thresholds and thread counts throw Failure through stop, with
 * the text from variable_errors; the other readers fall back to unset, off or a default. Nothing
 * is cached: each call asks the lookup again.
 */
#include "runner/options/environment_reading.hpp"

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <source_location>
#include <string>

#include "platform/threads.hpp"
#include "runner/core/check.hpp"
#include "runner/core/failure_location.hpp"
#include "runner/options/environment_table.hpp"
#include "runner/options/variable_errors.hpp"
#include "text/decimal.hpp"
#include "text/utf8.hpp"

namespace runner {
namespace {

using enum ReadMoment;
using enum VariableRule;

// Called without a location, this takes the caller's, because a default argument is evaluated
// where the call stands.
[[noreturn]] void stop(std::string message,
                       const std::source_location where = std::source_location::current()) {
    throw Failure(std::move(message), runner_location(where));
}

// Set to anything but "0": on.
bool switch_on(const EnvLookup& env, std::string_view name) {
    const std::optional<std::string> value = read_text_variable(env, name);
    return value && *value != "0";
}

// A value that is not valid UTF-8 still has to be shown in the stop message.
std::optional<std::string> read_raw_as_text(const EnvLookup& env, std::string_view name) {
    std::optional<std::string> raw = env(name);
    if (raw && !text::is_valid_utf8(*raw)) return text::decode_lossy(*raw);
    return raw;
}

// Thresholds beyond the clock's range are as good as unlimited: saturate instead of wrapping.
std::chrono::nanoseconds from_milliseconds(std::uint64_t milliseconds) {
    // The largest whole number of milliseconds that still fits in nanoseconds. It is compared as
    // unsigned before the cast to a signed count, so a huge input cannot turn negative on the way.
    constexpr auto max_milliseconds = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds::max()).count());
    if (milliseconds > max_milliseconds) return std::chrono::nanoseconds::max();
    return std::chrono::milliseconds(static_cast<std::int64_t>(milliseconds));
}

std::chrono::nanoseconds duration_part(std::string_view name, std::string_view part) {
    // Each part is read on its own, so the message names the variable but quotes only the half
    // that failed.
    if (const auto milliseconds = text::read_decimal(part).value) return from_milliseconds(*milliseconds);
    stop(variable_errors::duration_not_a_number(name, part));
}

TimeThreshold read_time_variable(const EnvLookup& env, std::string_view name, TimeThreshold fallback) {
    const std::optional<std::string> value = read_raw_as_text(env, name);
    if (!value) return fallback;
    const std::size_t comma = value->find(',');
    if (comma == std::string::npos) stop(variable_errors::duration_without_comma(name, *value));
    const std::string_view text = *value;
    // Both parts are views into the local value, which therefore has to outlive them. For
    // "500,1000" the comma is at 3, so the parts are "500" and "1000".
    const TimeThreshold threshold{duration_part(name, text.substr(0, comma)),
                                  duration_part(name, text.substr(comma + 1))};
    // Equal times are accepted. The comparison comes after saturation, so two parts beyond the
    // clock's range count as equal.
    if (threshold.warn > threshold.critical) stop(variable_errors::warn_above_critical());
    return threshold;
}

}  // namespace

// Asks the lookup directly instead of through read_text_variable, so the bytes need not be UTF-8.
// Unlike the other switches, the empty text means off here: "1" and "false" turn it on, "" and "0"
// do not.
bool backtrace_requested_by(const EnvLookup& env) {
    const std::optional<std::string> value =
        env(variable_name<Variable::Backtrace, EntryStart, TraceSwitch>());
    return value && !value->empty() && *value != "0";
}

// Only presence counts, so even "0" or the empty text opens the gate.
bool unstable_gate_present(const EnvLookup& env) {
    return read_text_variable(env, variable_name<Variable::UnstableGate, Parsing, Gate>()).has_value();
}

bool nocapture_requested(const EnvLookup& env) {
    return switch_on(env, variable_name<Variable::NoCapture, Parsing, Switch>());
}

bool shuffle_requested(const EnvLookup& env) {
    return switch_on(env, variable_name<Variable::Shuffle, Parsing, Switch>());
}

// An empty result means the variable is not set; a seed of 0 is a real value and comes back as
// such.
std::optional<std::uint64_t> read_seed_variable(const EnvLookup& env) {
    constexpr std::string_view name = variable_name<Variable::ShuffleSeed, Parsing, Decimal>();
    const std::optional<std::string> value = read_raw_as_text(env, name);
    if (!value) return std::nullopt;
    if (const auto seed = text::read_decimal(*value).value) return *seed;
    stop(variable_errors::not_a_number(name, *value));
}

// Each kind passes its own current value as the fallback, so the defaults of TimeOptions survive
// for unset variables. The first unusable variable throws, and the later ones are then not read.
TimeOptions read_time_variables(const EnvLookup& env, bool error_on_excess) {
    TimeOptions options;
    options.error_on_excess = error_on_excess;
    options.unit =
        read_time_variable(env, variable_name<Variable::UnitTime, Parsing, Thresholds>(), options.unit);
    options.integration = read_time_variable(
        env, variable_name<Variable::IntegrationTime, Parsing, Thresholds>(), options.integration);
    options.doc =
        read_time_variable(env, variable_name<Variable::DocTime, Parsing, Thresholds>(), options.doc);
    return options;
}

std::optional<std::size_t> read_thread_count(const EnvLookup& env, const RunSettings& settings) {
    // Returns before the lookup, so an unusable thread variable cannot stop a listing or a run
    // that was given its count on the command line.
    if (settings.list || settings.test_threads) return std::nullopt;
    constexpr std::string_view name = variable_name<Variable::Threads, WorkerCount, PositiveCount>();
    const std::optional<std::string> value = env(name);
    if (!value) return std::nullopt;
    // The SIZE_MAX limit makes the cast below lossless. "0" is a readable decimal but fails the
    // second test, so it reaches the same stop as text that is no number.
    if (const auto count = text::read_decimal(*value, SIZE_MAX).value; count && *count > 0) {
        return static_cast<std::size_t>(*count);
    }
    stop(variable_errors::not_positive(name, *value));
}

// Only gathers facts; whether to use colour is decided later, when the formatter is made. Any
// non-empty value counts as a request for no colour, "0" included.
ColourEnvironment read_colour_environment(const EnvLookup& env) {
    const std::optional<std::string> no_colour =
        env(variable_name<Variable::NoColour, RunFormatter, Request>());
    return ColourEnvironment{
        .no_colour_requested = no_colour && !no_colour->empty(),
        .terminal =
            TerminalEnv{
                .term = read_text_variable(env, variable_name<Variable::Term, RunFormatter, Text>()),
                .terminfo = env(variable_name<Variable::Terminfo, RunFormatter, Bytes>()),
                .terminfo_dirs =
                    read_text_variable(env, variable_name<Variable::TerminfoDirs, RunFormatter, Text>()),
                .home = env(variable_name<Variable::Home, RunFormatter, Bytes>()),
                .msyscon = read_text_variable(env, variable_name<Variable::Msyscon, RunFormatter, Text>()),
            },
    };
}

// Nothing here stops the runner: text that is no decimal, or a number too large for size_t, gives
// the default just as an unset variable does. "0" is a decimal, however, so it is raised to the
// system's minimum instead of becoming the default.
std::size_t stack_size_from(const std::optional<std::string>& value) {
    if (!value) return default_worker_stack_size;
    const auto bytes = text::read_decimal(*value, SIZE_MAX).value;
    if (!bytes) return default_worker_stack_size;
    // Below the system's minimum no thread could start at all.
    return std::max<std::size_t>(static_cast<std::size_t>(*bytes), platform::minimum_stack_size());
}

// Split from stack_size_from so that the rule can be applied to a given value without an
// environment.
std::size_t read_worker_stack_size(const EnvLookup& env) {
    return stack_size_from(env(variable_name<Variable::MinStack, RunWorkers, ByteCount>()));
}

}  // namespace runner
