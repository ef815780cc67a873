// Names close to a word the parse did not know, for a "did you mean" line. Internal to the engine.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "arg_parser/definition.hpp"

namespace arg_parser::suggest {

// The names among `names` close to `typed`: a few edits away (a swap of two neighbours is one
// edit), fewer for a short name, or begun by it when it is at least three characters long.
// In the order given.
std::vector<std::string_view> near_names(std::string_view typed, const std::vector<std::string_view>& names);

// The subcommand names and aliases of `command` that a person is shown, and "help" where it is a
// subcommand; never a hidden subcommand or a hidden alias.
std::vector<std::string_view> listed_subcommand_words(const Command& command);

// The long names (without "--") of the options of `command`, the built-in help's included.
std::vector<std::string_view> long_names(const Command& command);

}  // namespace arg_parser::suggest
