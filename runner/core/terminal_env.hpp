// The variables that choose the terminal description, as plain values: read once where the
// environment is read, and handed to the console.
#pragma once

#include <optional>
#include <string>

namespace runner {

// A value that is not valid UTF-8 counts as unset, except the paths TERMINFO and HOME, which are
// taken as bytes.
struct TerminalEnv {
    std::optional<std::string> term{};
    std::optional<std::string> terminfo{};
    std::optional<std::string> terminfo_dirs{};
    std::optional<std::string> home{};
    std::optional<std::string> msyscon{};
};

// What the environment says about colour, read once when a run's report formatter is made.
struct ColourEnvironment {
    // NO_COLOR set to anything but the empty text: a standing request for no colour.
    bool no_colour_requested = false;
    TerminalEnv terminal{};
};

}  // namespace runner
