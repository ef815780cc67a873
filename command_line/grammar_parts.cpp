#include "command_line/grammar_parts.hpp"

namespace command_line::grammar_parts {

arg_parser::ArgGroup empty_group(arg_parser::TextRef name, Memory memory) {
    arg_parser::ArgGroup group(name, memory);
    group.multiple(true).required(false);
    return group;
}

}  // namespace command_line::grammar_parts
