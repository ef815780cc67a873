#include "arg_parser/tokenize.hpp"

namespace arg_parser {

WordShape classify(std::string_view word) {
    if (word == "--") return WordShape::EndOfOptions;
    if (word.starts_with("--")) return WordShape::LongOption;
    if (word.size() > 1 && word.front() == '-') return WordShape::ShortGroup;
    return WordShape::Value;  // a lone "-" and the empty word are values too
}

LongOptionWord split_long_option(std::string_view word) {
    const std::string_view body = word.substr(2);
    const auto equals = body.find('=');
    if (equals == std::string_view::npos) return {body, std::nullopt};
    return {body.substr(0, equals), body.substr(equals + 1)};
}

}  // namespace arg_parser
