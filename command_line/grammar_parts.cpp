/*
 * Adds an optional group without members to a command and keeps no state.
 */
#include "command_line/grammar_parts.hpp"

namespace command_line::grammar_parts {

void attach_empty_group(arg_parser::Command& command, arg_parser::TextRef name) {
    command.add_group(name).multiple(true).required(false);
}

}  // namespace command_line::grammar_parts
