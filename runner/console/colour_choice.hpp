// Whether the report is coloured, and the palette that does it: decided once per run.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "runner/console/palette.hpp"
#include "runner/core/run_settings.hpp"
#include "runner/core/terminal_env.hpp"

namespace runner::console {

// auto colours only when output is not left to the checks, goes to a terminal and the user has
// not asked for no colour; always and never are not swayed by any of these.
bool should_colour(ColourChoice choice, bool no_capture, bool stdout_is_terminal, bool no_colour_requested);

// The terminal's description when one is found (TERM), else the mintty description (MSYSCON),
// else on Windows the console; no colour when `use_colour` is false or nothing serves.
std::unique_ptr<Palette> make_palette(bool use_colour, const TerminalEnv& env);

}  // namespace runner::console
