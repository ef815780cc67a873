#include "command_line/grammar_parts.hpp"

#include <algorithm>

namespace command_line::grammar_parts {
namespace {

using arg_parser::Arg;

std::string value_name_of(std::string_view id) {
    std::string name(id);
    std::ranges::transform(name, name.begin(), [](char c) { return c >= 'a' && c <= 'z' ? char(c - 'a' + 'A') : c; });
    return name;
}

std::string long_name_of(std::string_view id) {
    std::string name(id);
    std::ranges::replace(name, '_', '-');
    return name;
}

Argument named(std::string id, Arg definition) {
    definition.value_name(value_name_of(id));
    return {std::move(id), std::move(definition)};
}

}  // namespace

Argument text_positional(std::string id) {
    Arg definition = Arg::positional(id);
    definition.value_type(arg_parser::ValueType::Text).action(arg_parser::Action::Store);
    return named(std::move(id), std::move(definition));
}

Argument number_positional(std::string id, arg_parser::ValueType type) {
    Arg definition = Arg::positional(id);
    definition.value_type(type).action(arg_parser::Action::Store);
    return named(std::move(id), std::move(definition));
}

Argument trailing_list(std::string id) {
    Arg definition = Arg::positional(id);
    definition.value_type(arg_parser::ValueType::Text)
        .action(arg_parser::Action::Append)
        .values_per_occurrence(1, arg_parser::unbounded)
        .trailing();
    return named(std::move(id), std::move(definition));
}

Argument text_option(std::string id) {
    Arg definition = Arg::option(id, long_name_of(id));
    definition.value_type(arg_parser::ValueType::Text).action(arg_parser::Action::Store);
    return named(std::move(id), std::move(definition));
}

Argument number_option(std::string id) {
    Arg definition = Arg::option(id, long_name_of(id));
    definition.value_type(arg_parser::ValueType::U64).action(arg_parser::Action::Store);
    return named(std::move(id), std::move(definition));
}

Argument flag(std::string id) { return named(id, Arg::flag(id, long_name_of(id))); }

arg_parser::ArgGroup empty_group(std::string name) {
    arg_parser::ArgGroup group(std::move(name));
    group.multiple(true).required(false);
    return group;
}

}  // namespace command_line::grammar_parts
