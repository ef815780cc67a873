// Texts and numbers as the JSON event stream writes them.
#pragma once

#include <chrono>
#include <string>
#include <string_view>

namespace runner {

// `bytes` between double quotes, escaped; invalid UTF-8 is first replaced by U+FFFD so the
// line stays readable JSON whatever a check printed.
void append_json_string(std::string& out, std::string_view bytes);
std::string json_string(std::string_view bytes);

// Seconds in the shortest decimal form that reads back as the same double: no exponent, no
// trailing ".0", no unit (2 s is "2", 1.5 ms is "0.0015").
void append_decimal_seconds(std::string& out, std::chrono::nanoseconds duration);
std::string decimal_seconds(std::chrono::nanoseconds duration);

}  // namespace runner
