// The command-line grammar of `jay`, as data for the argument-parser engine; built afresh on
// every call.
#pragma once

#include "arg_parser/arg_parser.hpp"

namespace command_line {

arg_parser::Command build_root_command();
arg_parser::Command add_top_level_subcommands(arg_parser::Command root);
arg_parser::Command add_live_subcommands(arg_parser::Command live);

}  // namespace command_line
