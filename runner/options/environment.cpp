/*
 * Turns environment variables into on/off switches, a shuffle seed and pairs of warn and critical
 * times. Every reader asks the lookup it is given and treats an absent variable as off, empty or
 * the caller's fallback. The seed and time readers start from the raw value, so malformed text
 * ends in a thrown Failure that quotes it instead of passing for an unset variable.
 */
#include "runner/options/environment.hpp"

#include <chrono>
#include <source_location>
#include <string>

#include "runner/core/check.hpp"
#include "runner/core/failure_location.hpp"
#include "text/decimal.hpp"
#include "text/utf8.hpp"

namespace runner {
namespace {

// The default argument is evaluated at the call, so the reported location is the line that called
// stop, not this function.
[[noreturn]] void stop(std::string message,
                       const std::source_location where = std::source_location::current()) {
    throw Failure(std::move(message), runner_location(where));
}

// A value that is not valid UTF-8 still has to be shown in the stop message.
std::optional<std::string> read_raw_as_text(const EnvLookup& env, std::string_view name) {
    std::optional<std::string> raw = env(name);
    if (raw && !text::is_valid_utf8(*raw)) return text::decode_lossy(*raw);
    return raw;
}

// Thresholds beyond the clock's range are as good as unlimited: saturate instead of wrapping.
std::chrono::nanoseconds from_milliseconds(std::uint64_t milliseconds) {
    // With a 64-bit nanosecond count this is 9223372036854 ms; one more would overflow the
    // conversion below.
    constexpr auto max_milliseconds = static_cast<std::uint64_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::nanoseconds::max()).count());
    if (milliseconds > max_milliseconds) return std::chrono::nanoseconds::max();
    return std::chrono::milliseconds(static_cast<std::int64_t>(milliseconds));
}

std::chrono::nanoseconds duration_part(std::string_view name, std::string_view part) {
    if (const auto milliseconds = text::read_decimal(part).value) return from_milliseconds(*milliseconds);
    stop("Duration value in variable " + std::string(name) + " is expected to be a number, but got " +
         std::string(part));
}

}  // namespace

bool switch_variable_on(const EnvLookup& env, std::string_view name) {
    const std::optional<std::string> value = read_text_variable(env, name);
    // Only the exact text "0" turns a set switch off: "00" and the empty text both leave it on.
    return value && *value != "0";
}

std::optional<std::uint64_t> read_seed_variable(const EnvLookup& env) {
    const std::optional<std::string> value = read_raw_as_text(env, shuffle_seed_variable);
    if (!value) return std::nullopt;
    // Tests whether a number was read, not its value, so a seed of 0 is accepted.
    if (const auto seed = text::read_decimal(*value).value) return *seed;
    stop(std::string(shuffle_seed_variable) + " is `" + *value + "`, should be a number.");
}

TimeThreshold read_time_variable(const EnvLookup& env, std::string_view name, TimeThreshold fallback) {
    const std::optional<std::string> value = read_raw_as_text(env, name);
    if (!value) return fallback;
    const std::size_t comma = value->find(',');
    if (comma == std::string::npos) {
        stop("Duration variable " + std::string(name) +
             " expected to have 2 numbers separated by comma, but got " + *value);
    }
    const std::string_view text = *value;
    // Splits at the first comma: "500,1000" gives 500 ms and 1 s, while "1,2,3" hands "2,3" on as
    // the second part. Braces evaluate left to right, so a bad warn part is reported before a bad
    // critical one.
    const TimeThreshold threshold{duration_part(name, text.substr(0, comma)),
                                  duration_part(name, text.substr(comma + 1))};
    if (threshold.warn > threshold.critical) {
        stop("Test execution warn time should be less or equal to the critical time");
    }
    return threshold;
}

}  // namespace runner
