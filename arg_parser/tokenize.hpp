// A long option word split once at its "=" (text::classify_word tells a word's shape).
#pragma once

#include <optional>
#include <string_view>

namespace arg_parser {

struct LongOptionWord {
    std::string_view name;                  // without the leading "--"
    std::optional<std::string_view> value;  // the text after the first "=", when there is one
};

// `word` must be of shape LongOption.
LongOptionWord split_long_option(std::string_view word);

}  // namespace arg_parser
