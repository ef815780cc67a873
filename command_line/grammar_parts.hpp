// Building blocks shared by the top-level and the `live` grammar: every argument is written the
// same way (value name = id in upper case, long name = id with hyphens), and every subcommand
// with arguments carries one group named after its model variant, listing all of them.
// The id is a template argument so that the names made from it are texts of the program, made
// at compile time: a definition refers to them instead of holding copies.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <string_view>
#include <utility>

#include "arg_parser/arg_parser.hpp"

namespace command_line::grammar_parts {

// Where a definition takes its lists from; null for the heap.
using Memory = arg_parser::DefinitionArena*;

template <std::size_t N>
struct Id {
    consteval Id(const char (&id)[N]) { std::copy_n(id, N, text.begin()); }
    std::array<char, N> text{};  // with the closing NUL
};

// The id and the names derived from it, as arrays of static storage.
template <Id id>
struct NamesOf {
    static constexpr std::size_t length = id.text.size() - 1;
    static constexpr std::array<char, length> upper_case = [] {
        std::array<char, length> name{};
        std::transform(id.text.begin(), id.text.begin() + length, name.begin(),
                       [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; });
        return name;
    }();
    static constexpr std::array<char, length> hyphenated = [] {
        std::array<char, length> name{};
        std::replace_copy(id.text.begin(), id.text.begin() + length, name.begin(), '_', '-');
        return name;
    }();

    static constexpr arg_parser::TextRef id_text{std::string_view(id.text.data(), length)};
    static constexpr arg_parser::TextRef value_name{std::string_view(upper_case.data(), length)};
    static constexpr arg_parser::TextRef long_name{std::string_view(hyphenated.data(), length)};
};

struct Argument {
    arg_parser::TextRef id;
    arg_parser::Arg definition;

    Argument&& required() && {
        definition.required();
        return static_cast<Argument&&>(*this);
    }
    Argument&& default_value(arg_parser::TextRef value) && {
        definition.default_value(value);
        return static_cast<Argument&&>(*this);
    }
    Argument&& help(arg_parser::TextRef text) && {
        definition.help(text);
        return static_cast<Argument&&>(*this);
    }
    Argument&& short_name(char letter) && {
        definition.short_name(letter);
        return static_cast<Argument&&>(*this);
    }
};

// Each maker builds its argument where it is returned, with the id's names set.
template <Id id>
Argument positional_of(arg_parser::ValueType type) {
    Argument argument{NamesOf<id>::id_text, arg_parser::Arg::positional(NamesOf<id>::id_text)};
    argument.definition.value_name(NamesOf<id>::value_name)
        .value_type(type)
        .action(arg_parser::Action::Store);
    return argument;
}

template <Id id>
Argument option_of(arg_parser::ValueType type) {
    Argument argument{NamesOf<id>::id_text,
                      arg_parser::Arg::option(NamesOf<id>::id_text, NamesOf<id>::long_name)};
    argument.definition.value_name(NamesOf<id>::value_name)
        .value_type(type)
        .action(arg_parser::Action::Store);
    return argument;
}

template <Id id>
Argument text_positional() {
    return positional_of<id>(arg_parser::ValueType::Text);
}

template <Id id>
Argument number_positional(arg_parser::ValueType type) {
    return positional_of<id>(type);
}

// One or more words, each appended; once started it takes every later word.
template <Id id>
Argument trailing_list() {
    Argument argument = positional_of<id>(arg_parser::ValueType::Text);
    argument.definition.action(arg_parser::Action::Append)
        .values_per_occurrence(1, arg_parser::unbounded)
        .trailing();
    return argument;
}

template <Id id>
Argument text_option() {
    return option_of<id>(arg_parser::ValueType::Text);
}

template <Id id>
Argument number_option() {
    return option_of<id>(arg_parser::ValueType::U64);
}

template <Id id>
Argument flag() {
    Argument argument{NamesOf<id>::id_text,
                      arg_parser::Arg::flag(NamesOf<id>::id_text, NamesOf<id>::long_name)};
    argument.definition.value_name(NamesOf<id>::value_name);
    return argument;
}

// Attaches the group named `group_name` (any number together, not required, every argument a
// member), then the arguments in order, which numbers the positionals.
template <class... Arguments>
void attach_arguments(arg_parser::Command& command, arg_parser::TextRef group_name,
                      Arguments&&... arguments) {
    command.add_group(group_name).multiple(true).required(false).members({arguments.id...});
    command.reserve_args(sizeof...(arguments));
    (command.arg(arguments.definition), ...);
}

// A group that lists nothing, as the root and `live` carry.
void attach_empty_group(arg_parser::Command& command, arg_parser::TextRef name);

}  // namespace command_line::grammar_parts
