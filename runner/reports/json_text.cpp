#include "runner/reports/json_text.hpp"

#include <array>
#include <charconv>

namespace runner {
void append_decimal_seconds(std::string& out, std::chrono::nanoseconds duration) {
    const double seconds = std::chrono::duration<double>(duration).count();
    // Fixed notation with no precision is the shortest round-trip form without an exponent.
    std::array<char, 400> buffer{};
    const auto [end, error] =
        std::to_chars(buffer.data(), buffer.data() + buffer.size(), seconds, std::chars_format::fixed);
    if (error != std::errc{}) {
        out += '0';  // unreachable: a duration's seconds always fit the buffer
        return;
    }
    out.append(buffer.data(), end);
}

std::string decimal_seconds(std::chrono::nanoseconds duration) {
    std::string out;
    append_decimal_seconds(out, duration);
    return out;
}

}  // namespace runner
