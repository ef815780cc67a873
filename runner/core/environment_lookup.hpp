// How the runner reads its environment: through a lookup passed in, so tests need not touch the
// process environment.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace runner {

// The value is returned as raw bytes (it may not be valid UTF-8).
using EnvLookup = std::function<std::optional<std::string>(std::string_view name)>;

// The process's own environment, read at each call.
EnvLookup process_environment();

// The value when it is set and valid UTF-8; otherwise the variable counts as unset.
std::optional<std::string> read_text_variable(const EnvLookup& env, std::string_view name);

}  // namespace runner
