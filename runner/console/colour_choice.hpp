// Whether the report is coloured, and the palette that does it: decided once per run.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runner/console/palette.hpp"
#include "runner/core/environment_lookup.hpp"
#include "runner/core/run_settings.hpp"

namespace runner::console {

// auto colours only when output is not left to the checks, goes to a terminal and the user has
// not asked for no colour; always and never are not swayed by any of these.
bool should_colour(ColourChoice choice, bool no_capture, bool stdout_is_terminal, bool no_colour_requested);

// NO_COLOR set to any value but the empty text, the common convention for a standing request.
bool no_colour_requested(const EnvLookup& env);

// The variables that choose the terminal description. A value that is not valid UTF-8 counts
// as unset, except the paths TERMINFO and HOME, which are taken as bytes.
struct TerminalEnv {
    std::optional<std::string> term{};
    std::optional<std::string> terminfo{};
    std::optional<std::string> terminfo_dirs{};
    std::optional<std::string> home{};
    std::optional<std::string> msyscon{};
};
TerminalEnv terminal_env(const EnvLookup& env);

// The terminal's description when one is found (TERM), else the mintty description (MSYSCON),
// else on Windows the console; no colour when `use_colour` is false or nothing serves.
std::unique_ptr<Palette> make_palette(bool use_colour, const TerminalEnv& env);

}  // namespace runner::console
