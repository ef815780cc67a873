// Placeholder until the full option parser lands: every argument is a filter.
#include "runner/options/runner_options.hpp"

#include <cstdlib>

namespace runner {

EnvLookup process_environment() {
    return [](std::string_view name) -> std::optional<std::string> {
        const char* value = std::getenv(std::string(name).c_str());
        if (value == nullptr) return std::nullopt;
        return std::string(value);
    };
}

OptionsOutcome parse_runner_options(std::span<const std::string> args, std::string_view,
                                    const EnvLookup&) {
    RunSettings settings;
    settings.filters.assign(args.begin(), args.end());
    return settings;
}

}  // namespace runner
