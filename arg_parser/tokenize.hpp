// Reading one word: what shape it has, and a long option split once at its "=".
#pragma once

#include <optional>
#include <string_view>

namespace arg_parser {

enum class WordShape { Value, EndOfOptions, LongOption, ShortGroup };

WordShape classify(std::string_view word);

struct LongOptionWord {
    std::string_view name;                  // without the leading "--"
    std::optional<std::string_view> value;  // the text after the first "=", when there is one
};

// `word` must be of shape LongOption.
LongOptionWord split_long_option(std::string_view word);

}  // namespace arg_parser
