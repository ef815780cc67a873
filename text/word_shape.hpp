// The shape of one command-line word, read the same way by the argument-parser engine and by the
// runner's own command line.
#pragma once

#include <string_view>

namespace text {

enum class WordShape {
    Plain,         // a value, a subcommand or a filter: a lone "-" and the empty word too
    EndOfOptions,  // "--"
    LongOption,    // "--name" or "--name=value"
    ShortGroup,    // "-abc": one or more short options, maybe with a value attached
};

WordShape classify_word(std::string_view word);

}  // namespace text
