// The one-line diagnostic rendering of command values: `Stop { id: Some("myid"), all: false }`.
#pragma once

#include <concepts>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command_line/model.hpp"

namespace command_line {

struct SinkError {
    std::string message;
};
using SinkStatus = std::optional<SinkError>;  // empty: written

// Where a rendering is appended. A failed write is passed to the caller and nothing further is
// written.
class TextSink {
public:
    virtual ~TextSink() = default;
    [[nodiscard]] virtual SinkStatus write(std::string_view piece) = 0;
};

class StringSink final : public TextSink {
public:
    SinkStatus write(std::string_view piece) override {
        text_.append(piece);
        return {};
    }
    const std::string& text() const { return text_; }

private:
    std::string text_;
};

[[nodiscard]] SinkStatus render(TextSink& sink, const Commands& value);
[[nodiscard]] SinkStatus render(TextSink& sink, const LiveCommands& value);
[[nodiscard]] SinkStatus render(TextSink& sink, std::string_view value);  // a text, quoted
// A string literal would otherwise convert to bool (a standard conversion) and print `true`.
[[nodiscard]] SinkStatus render(TextSink& sink, const char* value);
[[nodiscard]] SinkStatus render(TextSink& sink, const std::string& value);
[[nodiscard]] SinkStatus render(TextSink& sink, const std::optional<std::string>& value);
[[nodiscard]] SinkStatus render(TextSink& sink, std::uint64_t value);
[[nodiscard]] SinkStatus render(TextSink& sink, std::uint32_t value);
[[nodiscard]] SinkStatus render(TextSink& sink, const std::optional<std::uint64_t>& value);
[[nodiscard]] SinkStatus render(TextSink& sink, bool value);
[[nodiscard]] SinkStatus render(TextSink& sink, const std::vector<std::string>& value);

// An expected literal such as `500` is an int, which no fixed-width overload matches better than
// another; render any other integer in decimal as well.
template <std::integral T>
requires(!std::same_as<T, bool> && !std::same_as<T, char> && !std::same_as<T, std::uint64_t> &&
         !std::same_as<T, std::uint32_t>) [[nodiscard]] SinkStatus render(TextSink& sink, T value) {
    return sink.write(std::to_string(value));
}

// Convenience for messages: the rendering as a string.
template <class T>
std::string rendered(const T& value) {
    StringSink sink;
    (void)render(sink, value);  // a string sink never fails
    return sink.text();
}

}  // namespace command_line
