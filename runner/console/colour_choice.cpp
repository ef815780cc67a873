/*
 * Settles colour in two steps: should_colour weighs the user's choice against where output goes,
 * and make_palette turns that answer and the terminal's environment into a palette. Terminfo is
 * tried first, then mintty, then console attributes, and the first that applies ends the search.
 */
#include "runner/console/colour_choice.hpp"

#include "platform/terminal.hpp"
#include "runner/console/console_palette.hpp"
#include "runner/console/terminfo_palette.hpp"

namespace runner::console {
namespace {

std::unique_ptr<Palette> no_colour() {
    return std::make_unique<NoColourPalette>();
}

}  // namespace

bool should_colour(ColourChoice choice, bool no_capture, bool stdout_is_terminal, bool no_colour_requested) {
    switch (choice) {
        case ColourChoice::Always:
            return true;
        case ColourChoice::Never:
            return false;
        case ColourChoice::Auto:
            return !no_capture && stdout_is_terminal && !no_colour_requested;
    }
    // Reached only by a value that no case names, which goes uncoloured.
    return false;
}

std::unique_ptr<Palette> make_palette(bool use_colour, const TerminalEnv& env) {
    if (!use_colour) return no_colour();
    if (env.term) {
        if (const auto description = find_terminfo_description(*env.term, env)) {
            // A description without colour means no colour, not the console's.
            const auto colours = terminfo_colours(*description);
            if (!colours) return no_colour();
            return std::make_unique<EscapePalette>(*colours);
        }
        // Needs TERM set but without a description found; when TERM is unset, MSYSCON is not
        // consulted.
        if (env.msyscon == "mintty.exe") return std::make_unique<EscapePalette>(mintty_colours());
    }
    if (platform::has_console_attributes()) return make_console_palette();
    return no_colour();
}

}  // namespace runner::console
