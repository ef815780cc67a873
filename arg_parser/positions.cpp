/*
 * Decides what one word means from its shape, its place and the command's definition, without
 * storing values or building errors. The free functions keep nothing between calls;
 * PositionalCursor alone remembers how far the plain words have come. Its user asks current() for
 * the positional, and calls take() once the word is accepted.
 */
#include "arg_parser/positions.hpp"

#include "arg_parser/help.hpp"
#include "arg_parser/tokenize.hpp"
#include "text/word_shape.hpp"

namespace arg_parser::positions {

// Keeps pointers into the command's arguments, so the command must outlive the cursor.
PositionalCursor::PositionalCursor(const Command& command) {
    for (const Arg& arg : command.args()) {
        if (arg.is_positional()) positionals_.push_back(&arg);
    }
}

const Arg* PositionalCursor::current() const {
    return current_ < positionals_.size() ? positionals_[current_] : nullptr;
}

// Needs a current() that is not null. With a maximum of 2, the first word leaves the cursor in
// place and the second moves it on. A trailing positional is never left.
void PositionalCursor::take() {
    const Arg& arg = *positionals_[current_];
    ++filled_;
    if (arg.is_trailing()) {
        trailing_ = true;
    } else if (filled_ >= arg.max_values()) {
        ++current_;
        filled_ = 0;
    }
}

PositionalLayout positional_layout(const Command& command) {
    PositionalLayout layout;
    std::size_t words = 0;
    for (const Arg& arg : command.args()) {
        // Nothing behind an unbounded positional can be reached, so the rest are skipped. Maximums
        // of 1 and 2 before a trailing one give trailing_from 3 and unbounded slots.
        if (!arg.is_positional() || words == unbounded) continue;
        if (arg.is_trailing()) {
            layout.trailing_from = words;
            words = unbounded;
        } else {
            words = arg.max_values() == unbounded ? unbounded : words + arg.max_values();
        }
    }
    layout.slots = words;
    return layout;
}

bool is_further_value(std::string_view word) {
    return text::classify_word(word) == text::WordShape::Plain;
}

LongWord read_long(const Command& command, std::string_view word) {
    const LongOptionWord split = split_long_option(word);
    LongWord read{Meaning::Unknown, nullptr, split.name, split.value};
    if (is_help_long(command, split.name)) {
        read.meaning = Meaning::Help;
    } else if ((read.arg = command.find_long(split.name))) {
        read.meaning = Meaning::Argument;
    }
    return read;
}

ShortLetter read_short_letter(const Command& command, std::string_view word, std::size_t pos) {
    const char letter = word[pos];
    const std::string_view rest = word.substr(pos + 1);
    ShortLetter read;
    // Set for flags and help as well, so that the caller can refuse the value.
    if (rest.starts_with('=')) read.attached = rest.substr(1);
    if (is_help_short(command, letter)) {
        read.meaning = Meaning::Help;
        read.ends_group = true;
        return read;
    }
    read.arg = command.find_short(letter);
    if (!read.arg) {
        read.ends_group = true;
        return read;
    }
    read.meaning = Meaning::Argument;
    // A letter that takes a value takes the rest of the word as it.
    if (read.arg->takes_value() && !read.attached && !rest.empty()) read.attached = rest;
    // A flag followed by "=" ends the group too, or the "=" would be read as the next letter.
    read.ends_group = read.arg->takes_value() || read.attached.has_value();
    return read;
}

PlainWord read_plain(const Command& command, std::string_view word) {
    if (const Command* sub = command.find_subcommand(word)) return {sub, false};
    return {nullptr, word == "help" && has_help_subcommand(command)};
}

HelpWord read_after_help(const Command& command, std::string_view word) {
    if (word == "help" && has_help_subcommand(command)) return {nullptr, true};
    return {command.find_subcommand(word), false};
}

}  // namespace arg_parser::positions
