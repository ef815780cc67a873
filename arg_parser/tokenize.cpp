/*
 * Splits an option word into views of the caller's text, which must outlive them.
 */
#include "arg_parser/tokenize.hpp"

namespace arg_parser {

LongOptionWord split_long_option(std::string_view word) {
    const std::string_view body = word.substr(2);
    const auto equals = body.find('=');
    if (equals == std::string_view::npos) return {body, std::nullopt};
    // "--a=" yields an empty value, not an absent one.
    return {body.substr(0, equals), body.substr(equals + 1)};
}

}  // namespace arg_parser
