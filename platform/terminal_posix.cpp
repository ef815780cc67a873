/*
 * Asks isatty about standard output; without console attributes here, reading gives nothing and
 * setting does nothing.
 */
#include "platform/terminal.hpp"

#include <unistd.h>

namespace platform {

bool stdout_is_terminal() {
    return ::isatty(STDOUT_FILENO) == 1;
}

bool has_console_attributes() {
    return false;
}

std::optional<std::uint16_t> read_console_attributes() {
    return std::nullopt;
}

void set_console_attributes(std::uint16_t) {}

}  // namespace platform
