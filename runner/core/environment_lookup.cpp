#include "runner/core/environment_lookup.hpp"

#include <cstdlib>

#include "text/utf8.hpp"

namespace runner {

EnvLookup process_environment() {
    return [](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
}

std::optional<std::string> read_text_variable(const EnvLookup& env, std::string_view name) {
    std::optional<std::string> value = env(name);
    if (value && !text::is_valid_utf8(*value)) return std::nullopt;
    return value;
}

}  // namespace runner
