// The meaning of the completion scripts: what a person may type next at the cursor, read from
// the words before it by the same rules as a parse. Each shell's script is a copy of this
// reading in that shell's language, measured against it.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "arg_parser/definition.hpp"

namespace arg_parser {

// What kind of value the word at the cursor is, when it is one.
enum class ValueKind {
    None,    // no value is due there
    Text,    // an id, a message: nothing to offer
    Number,  // a whole number: nothing to offer
    Path,    // a file name
};

struct Candidate {
    std::string word;
    std::string description;  // one line
    bool operator==(const Candidate&) const = default;
};

struct Completion {
    std::vector<Candidate> candidates;  // subcommand names or option spellings, in definition order
    ValueKind value = ValueKind::None;  // a value may be typed as well
    std::string value_name;             // "TIMEOUT": how the help names that value
};

// `words` are those after the program's name and before the word at the cursor; `partial` is
// that word up to the cursor. Candidates begin with `partial`; hidden subcommands and hidden
// aliases are never among them. After a word that the parse would refuse (an unknown
// subcommand or option, a word left over, an option given twice), after a help request and
// after "--" where no positional is free, nothing is offered.
Completion complete(const Command& root, std::span<const std::string> words, std::string_view partial);

}  // namespace arg_parser
