// Every text with which an environment value stops the runner, in one place. A value is shown as
// it was given, with each sequence that is not UTF-8 replaced.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "text/utf8.hpp"

namespace runner::variable_errors {

// "NAME is `VALUE`"
inline std::string shown(std::string_view name, std::string_view value) {
    // Decoding the value here keeps stray bytes out of every message built on this prefix.
    return std::string(name) + " is `" + text::decode_lossy(value) + "`";
}

// A value of 0 reads "NAME is `0`, should be a positive integer."
inline std::string not_positive(std::string_view name, std::string_view value) {
    return shown(name, value) + ", should be a positive integer.";
}
inline std::string not_a_number(std::string_view name, std::string_view value) {
    return shown(name, value) + ", should be a number.";
}
inline std::string not_utf8(std::string_view name, std::string_view value) {
    return shown(name, value) + ", should be valid UTF-8.";
}
inline std::string shard_index_beyond(std::string_view name, std::string_view value,
                                      std::string_view total_name, std::uint64_t total) {
    // `total` must be at least 1, because the unsigned `total - 1` would wrap around at 0. Value 4
    // with a total of 4 gives "should be a number from 0 to 3".
    return shown(name, value) + ", should be a number from 0 to " + std::to_string(total - 1) + " (" +
           std::string(total_name) + " is " + std::to_string(total) + ").";
}
// The order of the arguments carries the meaning: first the variable that is present, then the
// absent one.
inline std::string half_a_shard(std::string_view set, std::string_view unset) {
    return std::string(set) + " is set but " + std::string(unset) + " is not; a shard needs both.";
}
// Shows the whole value, since without a comma there are no parts to tell apart.
inline std::string duration_without_comma(std::string_view name, std::string_view value) {
    return "Duration variable " + std::string(name) +
           " expected to have 2 numbers separated by comma, but got " + text::decode_lossy(value);
}
// Takes just the part that failed to parse, not the whole value.
inline std::string duration_not_a_number(std::string_view name, std::string_view part) {
    return "Duration value in variable " + std::string(name) + " is expected to be a number, but got " +
           text::decode_lossy(part);
}
// Equal times are allowed by this wording.
inline std::string warn_above_critical() {
    return "Test execution warn time should be less or equal to the critical time";
}

}  // namespace runner::variable_errors
