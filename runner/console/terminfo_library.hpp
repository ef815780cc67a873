// The few calls into the terminfo library, kept in one file because its header defines a
// macro for every capability name.
#pragma once

#include <optional>
#include <string>

#include "runner/console/palette.hpp"

namespace runner::console::terminfo_library {

// Loads `name` through the library with TERMINFO set to `directory`, which must hold the
// description in the library's own letter layout. Empty when it cannot be read or lacks colour.
std::optional<EscapeSequences> load_colours(const std::string& name, const std::string& directory);

}  // namespace runner::console::terminfo_library
