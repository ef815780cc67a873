/*
 * Supplies the process environment as a lookup and reads variables through any such lookup,
 * treating a value that is not valid UTF-8 as unset.
 */
#include "runner/core/environment_lookup.hpp"

#include "platform/environment.hpp"
#include "text/utf8.hpp"

namespace runner {

EnvLookup process_environment() {
    return [](std::string_view name) { return platform::environment_variable(name); };
}

std::optional<std::string> read_text_variable(const EnvLookup& env, std::string_view name) {
    std::optional<std::string> value = env(name);
    if (value && !text::is_valid_utf8(*value)) return std::nullopt;
    return value;
}

}  // namespace runner
