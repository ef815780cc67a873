// A made-up environment for the option and environment tests, in place of the process's own.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "runner/core/environment_lookup.hpp"

namespace runner::testing_environment {

using Environment = std::map<std::string, std::string, std::less<>>;

// Reads `environment`, which must outlive the lookup.
inline EnvLookup lookup_in(const Environment& environment) {
    return [&environment](std::string_view name) -> std::optional<std::string> {
        const auto found = environment.find(name);
        if (found == environment.end()) return std::nullopt;
        return found->second;
    };
}

}  // namespace runner::testing_environment
