// The argument-parser engine: definitions as plain values, one parse, typed takes.
// General purpose: it knows nothing of any particular program's grammar.
#pragma once

#include <span>
#include <string>
#include <variant>

#include "arg_parser/definition.hpp"
#include "arg_parser/error.hpp"
#include "arg_parser/results.hpp"

namespace arg_parser {

using ParseOutcome = std::variant<Matches, Error>;

// argv[0] is the program name: its file-name part is displayed, and it is never matched.
// Every other element is one word, never split or joined.
[[nodiscard]] ParseOutcome parse(const Command& root, std::span<const std::string> argv);

}  // namespace arg_parser
