// Turning one word into the stored value of an argument's type.
#pragma once

#include <cstdint>
#include <string_view>
#include <variant>

#include "arg_parser/definition.hpp"
#include "arg_parser/error.hpp"
#include "arg_parser/results.hpp"

namespace arg_parser {

enum class NumberProblem { Malformed, OutOfRange };

// Plain decimal digits with an optional leading "+", at most `max`: never wrapped or truncated.
[[nodiscard]] std::variant<std::uint64_t, NumberProblem> read_unsigned(std::string_view word,
                                                                       std::uint64_t max);

// `word` is valid UTF-8. A refusal is a bare error (no command attached).
[[nodiscard]] std::variant<StoredValue, Error> convert_word(const Arg& arg, std::string_view word);

}  // namespace arg_parser
