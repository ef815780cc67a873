// One JSON object on one line, as the event stream writes it: { "key": value, "key": value }.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>
#include <string_view>

namespace runner {

// Places the braces, the commas and the quotes, and escapes every key and text value, so an
// event is only its fields in order. Distinct names per value type: a string literal must never
// turn into a bool.
class JsonObject {
public:
    JsonObject& text(std::string_view key, std::string_view value);
    JsonObject& number(std::string_view key, std::uint64_t value);
    // Decimal seconds, unquoted ("exec_time": 0.0015).
    JsonObject& seconds(std::string_view key, std::chrono::nanoseconds duration);
    JsonObject& boolean(std::string_view key, bool value);
    // The object closed, as one line's text without the line break.
    std::string finished() const;

private:
    void key(std::string_view key);

    std::string text_ = "{";
    bool has_fields_ = false;
};

}  // namespace runner
