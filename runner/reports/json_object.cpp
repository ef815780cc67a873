/*
 * Builds a JSON object by appending to one string: each typed method writes its key through key(),
 * then its value, and returns the object for chaining.
 */
#include "runner/reports/json_object.hpp"

#include "runner/reports/json_text.hpp"
#include "text/json_string.hpp"

namespace runner {

void JsonObject::key(std::string_view key) {
    // The first field follows "{" with a space, later ones with a comma: { "a": 1, "b": 2 }.
    text_ += has_fields_ ? ", " : " ";
    has_fields_ = true;
    text::append_json_string(text_, key);
    text_ += ": ";
}

JsonObject& JsonObject::text(std::string_view key, std::string_view value) {
    this->key(key);
    text::append_json_string(text_, value);
    return *this;
}

JsonObject& JsonObject::number(std::string_view key, std::uint64_t value) {
    this->key(key);
    text_ += std::to_string(value);
    return *this;
}

JsonObject& JsonObject::seconds(std::string_view key, std::chrono::nanoseconds duration) {
    this->key(key);
    append_decimal_seconds(text_, duration);
    return *this;
}

JsonObject& JsonObject::boolean(std::string_view key, bool value) {
    this->key(key);
    text_ += value ? "true" : "false";
    return *this;
}

std::string JsonObject::finished() const {
    // Closes a copy, so the stored text stays open and more fields can follow.
    return text_ + " }";
}

}  // namespace runner
