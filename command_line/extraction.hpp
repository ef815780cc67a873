// The one parse operation every check uses: argument texts in, a Cli value or a parse error out.
#pragma once

#include <span>
#include <string>

#include "command_line/model.hpp"

namespace arg_parser {
class Coverage;
}

namespace command_line {

// The first text is the program name; it is never matched.
[[nodiscard]] Extracted<Cli> parse_command_line(std::span<const std::string> arguments);
// The same, recording into `coverage` which elements of the grammar the parse reached; none:
// no recording.
[[nodiscard]] Extracted<Cli> parse_command_line(std::span<const std::string> arguments,
                                                arg_parser::Coverage* coverage);

}  // namespace command_line
