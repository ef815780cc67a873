// Colour through a terminal description of the compiled terminfo database.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runner/console/colour_choice.hpp"
#include "runner/console/palette.hpp"

namespace runner::console {

// The directories searched, in order: TERMINFO, then each TERMINFO_DIRS entry (an empty one
// meaning /usr/share/terminfo), or without TERMINFO_DIRS ~/.terminfo and the system places.
std::vector<std::string> terminfo_search_directories(const TerminalEnv& env);

struct TerminfoEntry {
    std::string directory;      // the search directory it was found in
    std::string sub_directory;  // the first letter ("x") or its code in hexadecimal ("78")
    std::string file;           // directory/sub_directory/name
};

// The first description of `name` in the search order, in either sub-directory layout.
std::optional<TerminfoEntry> find_terminfo_entry(std::string_view name, const TerminalEnv& env);

// The colours of a found description: empty when it cannot be read or lacks setaf or setab.
// A colour is set only when its palette number is below the description's colour count.
std::optional<EscapeSequences> terminfo_colours(std::string_view name, const TerminfoEntry& entry);

// MSYS's mintty has no description of its own: eight colours, ESC "[3" n "m", reset ESC "[0m".
EscapeSequences mintty_colours();

}  // namespace runner::console
