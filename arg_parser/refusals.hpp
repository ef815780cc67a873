// Every text with which the engine refuses a command line, in one place.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "text/quoted.hpp"
#include "text/utf8.hpp"

namespace arg_parser::refusals {

// Before C++26, + does not join a std::string and a string_view, so views are copied first.
inline std::string str(std::string_view text) {
    return std::string(text);
}

// `path` is the command as typed so far ("jay send"), `name` an argument's display name.

inline std::string help_when_empty(std::string_view path) {
    return "`" + str(path) + "` was given nothing more, so its help is shown";
}
inline std::string help_requested(std::string_view path) {
    return "the help of `" + str(path) + "` was asked for";
}
inline std::string missing_subcommand(std::string_view path) {
    return "`" + str(path) + "` needs a subcommand";
}
inline std::string no_subcommand_named(std::string_view path, std::string_view word) {
    return "`" + str(path) + "` has no subcommand named " + text::quoted(word);
}
inline std::string invalid_utf8(std::string_view word) {
    // Decoded before quoting, so that the message itself is valid text even though the word was
    // not.
    return "the word " + text::quoted(text::decode_lossy(word)) +
           " is not valid UTF-8 (undecodable bytes shown as U+FFFD)";
}
// `shown` is the option already quoted, as unknown_short_in_group gives it for a letter.
inline std::string no_option(std::string_view path, std::string_view shown) {
    return "`" + str(path) + "` has no option " + str(shown);
}
inline std::string unknown_short_in_group(char letter, std::string_view word) {
    // The std::string around the dash matters: adding a char to a literal would move a pointer
    // instead of joining text. For q in "-vq" the result names -q first and then the whole group.
    return text::quoted(std::string("-") + letter) + " (in " + text::quoted(word) + ")";
}
inline std::string flag_given_value(std::string_view flag, std::string_view value) {
    return str(flag) + " is a flag and takes no value, but was given " + text::quoted(value);
}
inline std::string needs_a_value(std::string_view name) {
    return str(name) + " needs a value";
}
inline std::string needs_at_least(std::string_view name, std::size_t count) {
    // The plural fits as the matcher uses it: at least one value was given and that was too few,
    // so the count is 2 or more.
    return str(name) + " needs at least " + std::to_string(count) + " values";
}
inline std::string given_more_than_once(std::string_view name) {
    return str(name) + " was given more than once";
}
inline std::string left_over(std::string_view word, std::string_view path) {
    return "the word " + text::quoted(word) + " is left over: `" + str(path) + "` takes no further values";
}
inline std::string missing_required(const std::vector<std::string>& names) {
    std::string message = "no value given for the required ";
    // The separator goes before each name but the first, giving "a, b, c". An empty list would
    // leave the sentence unfinished; the matcher calls this only with at least one name.
    for (std::size_t i = 0; i < names.size(); ++i) message += (i ? ", " : "") + names[i];
    return message;
}
inline std::string not_a_whole_number(std::string_view name, std::uint64_t max, std::string_view word,
                                      bool too_large) {
    // `max` is included in the range shown. `too_large` picks the ending: with a maximum of 10,
    // the word 11 can be called too large, whereas "ten" is simply not a whole number.
    return str(name) + " takes a whole number from 0 to " + std::to_string(max) + ", and " +
           text::quoted(word) + (too_large ? " is too large" : " is not one");
}
// The line after a refusal of an unknown name, naming the near ones; empty for none.
inline std::string did_you_mean(const std::vector<std::string_view>& names) {
    if (names.empty()) return {};
    std::string out = "did you mean ";
    for (std::size_t i = 0; i < names.size(); ++i) {
        // The last name is joined by "or" and the ones between by commas: two names give "a or b",
        // three give "a, b or c". A single name gets no separator.
        if (i > 0) out += i + 1 == names.size() ? " or " : ", ";
        out += text::quoted(names[i]);
    }
    return out + "?";
}
inline std::string not_true_or_false(std::string_view name, std::string_view word) {
    return str(name) + " takes true or false, and " + text::quoted(word) + " is neither";
}

}  // namespace arg_parser::refusals
