// Standard output as a terminal, and the Windows console's text attributes.
#pragma once

#include <cstdint>
#include <optional>

namespace platform {

// A terminal, a console, or a pipe named as the pseudo-terminal of an MSYS or Cygwin terminal.
bool stdout_is_terminal();

// Whether colour can go through console attributes on this system (only the Windows console).
bool has_console_attributes();

// The attributes of standard output's console now; empty when they cannot be read.
std::optional<std::uint16_t> read_console_attributes();

// Sets standard output's console attributes; without a console nothing happens.
void set_console_attributes(std::uint16_t attributes);

}  // namespace platform
