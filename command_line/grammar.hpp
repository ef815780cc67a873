// The command-line grammar of `jay`, as data for the argument-parser engine; built afresh on
// every call.
#pragma once

#include "arg_parser/arg_parser.hpp"

namespace command_line {

// The whole definition draws on `memory` (the heap unless given); the subcommands take the
// memory of the command they are added to.
arg_parser::Command build_root_command(arg_parser::DefinitionAllocator memory = {});
arg_parser::Command add_top_level_subcommands(arg_parser::Command root);
arg_parser::Command add_live_subcommands(arg_parser::Command live);

}  // namespace command_line
