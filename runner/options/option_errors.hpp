// Every refusal text of the runner's command line, in one place.
#pragma once

#include <string>
#include <string_view>

#include "runner/options/runner_options.hpp"
#include "text/decimal.hpp"

namespace runner::option_errors {

// Makes an owned copy, so that a view can be joined with + and the finished message does not
// depend on the caller's text.
inline std::string str(std::string_view text) {
    return std::string(text);
}

// The name is quoted exactly as passed, here and in the next three messages, so any dashes are up
// to the caller.
inline OptionError unrecognized(std::string_view name) {
    return {"Unrecognized option: '" + str(name) + "'"};
}
inline OptionError argument_missing(std::string_view name) {
    return {"Argument to option '" + str(name) + "' missing"};
}
inline OptionError takes_no_argument(std::string_view name) {
    return {"Option '" + str(name) + "' does not take an argument"};
}
inline OptionError given_more_than_once(std::string_view name) {
    return {"Option '" + str(name) + "' given more than once"};
}

// The ending shared by every option that needs the unstable group.
inline constexpr std::string_view unstable_ending =
    " with -X unstable-options while the CHECK_UNSTABLE environment variable is set";

// Spells out the variable's name itself instead of using unstable_ending, which would tell the
// user to pass the very switch being refused. The build check on that ending does not cover this
// text, so a renamed variable has to be changed here too.
inline OptionError unstable_switch_not_available(char letter) {
    return {"the option `" + std::string(1, letter) +
            "` is only accepted while the CHECK_UNSTABLE environment variable is set"};
}
// Names only the switch letter; the refused value is not part of the message.
inline OptionError unstable_switch_value(char letter) {
    return {"Unrecognized option to `" + std::string(1, letter) + "`"};
}
// The shared ending starts with its own space, so none is added here. For the name shuffle this
// reads: The "shuffle" flag is only accepted with -X unstable-options, and so on.
inline OptionError unstable_flag(std::string_view name) {
    return {"The \"" + str(name) + "\" flag is only accepted" + str(unstable_ending)};
}
inline OptionError unstable_option(std::string_view name) {
    return {"The \"" + str(name) + "\" option is only accepted" + str(unstable_ending)};
}
inline OptionError unstable_format(std::string_view format) {
    return {"The \"" + str(format) + "\" format is only accepted" + str(unstable_ending)};
}
// Why a number was refused: the first problem met, reading left to right.
inline std::string_view number_problem(text::DecimalProblem problem) {
    switch (problem) {
        case text::DecimalProblem::Empty:
            return "cannot parse integer from empty string";
        case text::DecimalProblem::InvalidDigit:
            return "invalid digit found in string";
        case text::DecimalProblem::TooLarge:
            return "number too large to fit in target type";
    }
    // Reached only for a value outside the enumerators; it gives every path a result.
    return "invalid digit found in string";
}
// An empty argument, for example, ends in "(error: cannot parse integer from empty string)".
inline OptionError seed_not_a_number(text::DecimalProblem problem) {
    return {"argument for --shuffle-seed must be a number (error: " + str(number_problem(problem)) + ")"};
}
inline OptionError ignored_options_exclusive() {
    return {"the options --include-ignored and --ignored are mutually exclusive"};
}
// Has a text of its own because 0 reads as a valid decimal, so there is no DecimalProblem to pass
// to threads_not_a_number.
inline OptionError threads_zero() {
    return {"argument for --test-threads must not be 0"};
}
inline OptionError threads_not_a_number(text::DecimalProblem problem) {
    return {"argument for --test-threads must be a number > 0 (error: " + str(number_problem(problem)) + ")"};
}
inline OptionError bad_color(std::string_view value) {
    return {"argument for --color must be auto, always, or never (was " + str(value) + ")"};
}
// The accepted words are written out here, so a format added to the parser has to be added to this
// text as well.
inline OptionError bad_format(std::string_view value) {
    return {"argument for --format must be pretty, terse, json or junit (was " + str(value) + ")"};
}

}  // namespace runner::option_errors
