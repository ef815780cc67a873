/*
 * Converts nanoseconds to seconds as a double and leaves the spelling to text::append_json_number,
 * so 250 ms is appended to out as 0.25.
 */
#include "runner/reports/json_text.hpp"

#include "text/json.hpp"

namespace runner {

double seconds_of(std::chrono::nanoseconds duration) {
    return std::chrono::duration<double>(duration).count();
}

void append_decimal_seconds(std::string& out, std::chrono::nanoseconds duration) {
    text::append_json_number(out, seconds_of(duration));
}

std::string decimal_seconds(std::chrono::nanoseconds duration) {
    std::string out;
    append_decimal_seconds(out, duration);
    return out;
}

}  // namespace runner
