// Colour through a terminal description of the compiled terminfo database.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "runner/console/palette.hpp"
#include "runner/core/terminal_env.hpp"
#include "runner/terminfo/terminfo_description.hpp"

namespace runner::console {

// The directories searched, in order: TERMINFO, then each TERMINFO_DIRS entry (an empty one
// meaning /usr/share/terminfo), or without TERMINFO_DIRS ~/.terminfo and the system places.
std::vector<std::string> terminfo_search_directories(const TerminalEnv& env);

// The files that may hold the description of `name`, in search order: in each directory, under
// the first letter of the name, then under that letter's code in lower-case hexadecimal
// ("x/xterm", "78/xterm"). None for a name that could reach outside the database.
std::vector<std::string> terminfo_candidate_files(std::string_view name, const TerminalEnv& env);

// The first candidate that is a well-formed description; a missing, unreadable, oversized or
// malformed file, or a directory or FIFO in its place, is passed over.
std::optional<TerminfoDescription> find_terminfo_description(std::string_view name, const TerminalEnv& env);

// Colour sequences from setaf, for each palette number below the description's colour count,
// and the reset from the first present of sgr0, sgr and op. Empty, hence no colour at all, when
// setaf or setab is missing or a sequence needed cannot be expanded.
std::optional<EscapeSequences> terminfo_colours(const TerminfoDescription& description);

// MSYS's mintty has no description of its own: eight colours, ESC "[3" n "m", reset ESC "[0m".
EscapeSequences mintty_colours();

}  // namespace runner::console
