// Help and usage texts, and the engine's own help flag and help subcommand.
// Internal to the engine; callers use Command::render_help and Command::render_usage.
#pragma once

#include <string>
#include <string_view>

#include "arg_parser/definition.hpp"

namespace arg_parser {

// `path` is the command as typed, e.g. "jay live start".
std::string usage_line(const Command& command, std::string_view path);
std::string help_text(const Command& command, std::string_view path);

// "--timeout", "-m" or "<ID>": how messages name an argument.
std::string display_name(const Arg& arg);

// The built-in help yields to an argument or subcommand of the same name.
bool is_help_long(const Command& command, std::string_view long_name);
bool is_help_short(const Command& command, char letter);
bool has_help_subcommand(const Command& command);

}  // namespace arg_parser
