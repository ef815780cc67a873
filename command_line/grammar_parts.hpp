// Building blocks shared by the top-level and the `live` grammar: every argument is written the
// same way (value name = id in upper case, long name = id with hyphens), and every subcommand
// with arguments carries one group named after its model variant, listing all of them.
#pragma once

#include <string>
#include <utility>

#include "arg_parser/arg_parser.hpp"

namespace command_line::grammar_parts {

struct Argument {
    std::string id;
    arg_parser::Arg definition;

    Argument&& required() && {
        definition.required();
        return std::move(*this);
    }
    Argument&& default_value(std::string value) && {
        definition.default_value(std::move(value));
        return std::move(*this);
    }
    Argument&& help(std::string text) && {
        definition.help(std::move(text));
        return std::move(*this);
    }
    Argument&& short_name(char letter) && {
        definition.short_name(letter);
        return std::move(*this);
    }
};

Argument text_positional(std::string id);
Argument number_positional(std::string id, arg_parser::ValueType type);
// One or more words, each appended; once started it takes every later word.
Argument trailing_list(std::string id);
Argument text_option(std::string id);
Argument number_option(std::string id);
Argument flag(std::string id);

// Attaches the group named `group_name` (any number together, not required, every argument a
// member), then the arguments in order, which numbers the positionals.
template <class... Arguments>
void attach_arguments(arg_parser::Command& command, std::string group_name, Arguments&&... arguments) {
    arg_parser::ArgGroup group(std::move(group_name));
    group.multiple(true).required(false);
    (group.member(arguments.id), ...);
    command.group(std::move(group));
    (command.arg(std::move(arguments.definition)), ...);
}

// A group that lists nothing, as the root and `live` carry.
arg_parser::ArgGroup empty_group(std::string name);

}  // namespace command_line::grammar_parts
