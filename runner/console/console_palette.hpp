// Colour through the Windows console's text attributes, for a console with no description.
#pragma once

#include <cstdint>
#include <memory>

#include "runner/console/palette.hpp"

namespace runner::console {

using ConsoleAttributes = std::uint16_t;

// What the palette assumes when the console's attributes cannot be read: white on black.
inline constexpr ConsoleAttributes unreadable_console_attributes = 0x07;

// The start attributes with the foreground replaced by palette colour `number` (0 to 15), so
// the background stays; numbers 8 to 15 are the intense variants.
ConsoleAttributes console_colour_attributes(unsigned number, ConsoleAttributes start);

// What a reset restores: the attributes read at start.
ConsoleAttributes console_reset_attributes(ConsoleAttributes start);

// Reads the attributes of standard output now; colour changes go to the console directly.
std::unique_ptr<Palette> make_console_palette();

}  // namespace runner::console
