// Durations as the reports write them (the JSON itself: text/json.hpp).
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace runner {

// Seconds in the shortest decimal form that reads back as the same double: no exponent, no
// trailing ".0", no unit (2 s is "2", 1.5 ms is "0.0015").
double seconds_of(std::chrono::nanoseconds duration);
void append_decimal_seconds(std::string& out, std::chrono::nanoseconds duration);
std::string decimal_seconds(std::chrono::nanoseconds duration);

}  // namespace runner
