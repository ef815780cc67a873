// Help and usage texts, and the engine's own help flag and help subcommand.
// Internal to the engine; callers use Command::render_help and Command::render_usage.
#pragma once

#include <string>
#include <string_view>

#include "arg_parser/definition.hpp"

namespace arg_parser {

inline constexpr std::string_view help_subcommand_about =
    "Show this help, or the help of the named subcommand";
inline constexpr std::string_view help_flag_about = "Show this help";

// `path` is the command as typed, e.g. "jay live start".
std::string usage_line(const Command& command, std::string_view path);
// What follows the path in the usage line: " [options] <ID> [subcommand]".
std::string usage_arguments(const Command& command);
std::string help_text(const Command& command, std::string_view path);

// "--timeout", "-m" or "<ID>": how messages name an argument.
std::string display_name(const Arg& arg);

// The pieces of the help's rows, shared with the generated documents so both read alike.
std::string positional_token(const Arg& arg);    // "<ID>", "[MODE]", "[MESSAGE]..."
std::string option_value_token(const Arg& arg);  // " <TIMEOUT>", or empty for a flag
std::string option_left_column(const Arg& arg);  // "-m, --message <MESSAGE>", "    --all"
std::string described(const Arg& arg);           // the help text with its default and notes
// The built-in help flag's row ("-h, --help"), empty when arguments of the command take both.
std::string help_flag_left_column(const Command& command);

// The built-in help yields to an argument or subcommand of the same name.
bool is_help_long(const Command& command, std::string_view long_name);
bool is_help_short(const Command& command, char letter);
bool has_help_subcommand(const Command& command);

}  // namespace arg_parser
