/*
 * Converts a command-line word to the type its argument declares, or to an error naming the
 * argument and the word. convert_word picks the converter by value type; both number types share
 * one template, which passes its own maximum to read_unsigned, so range checking happens before
 * any narrowing.
 */
#include "arg_parser/values.hpp"

#include <limits>
#include <string>

#include "arg_parser/help.hpp"
#include "arg_parser/refusals.hpp"
#include "text/decimal.hpp"

namespace arg_parser {

std::variant<std::uint64_t, NumberProblem> read_unsigned(std::string_view word, std::uint64_t max) {
    const text::DecimalReading reading = text::read_decimal(word, max);
    if (reading.value) return *reading.value;
    // A non-digit anywhere makes the word malformed, even one after an overflow.
    if (reading.problem == text::DecimalProblem::TooLarge && !reading.has_non_digit) {
        return NumberProblem::OutOfRange;
    }
    return NumberProblem::Malformed;
}

namespace {

template <class Unsigned>
std::variant<StoredValue, Error> convert_number(const Arg& arg, std::string_view word) {
    // The type's own limit is the bound: for U32, "4294967295" is accepted and "4294967296" is out
    // of range.
    constexpr std::uint64_t max = std::numeric_limits<Unsigned>::max();
    const auto read = read_unsigned(word, max);
    // The cast loses nothing, as the value read is at most max. The result holds the exact type,
    // which the typed takes of Matches depend on.
    if (const auto* value = std::get_if<std::uint64_t>(&read))
        return StoredValue(static_cast<Unsigned>(*value));
    const bool out_of_range = std::get<NumberProblem>(read) == NumberProblem::OutOfRange;
    return Error(ErrorKind::InvalidNumber,
                 refusals::not_a_whole_number(display_name(arg), max, word, out_of_range));
}

std::variant<StoredValue, Error> convert_bool(const Arg& arg, std::string_view word) {
    // Only these exact spellings count; "True" and "1" are refused.
    if (word == "true") return StoredValue(true);
    if (word == "false") return StoredValue(false);
    return Error(ErrorKind::InvalidValue, refusals::not_true_or_false(display_name(arg), word));
}

}  // namespace

std::variant<StoredValue, Error> convert_word(const Arg& arg, std::string_view word) {
    switch (arg.value_type()) {
        case ValueType::Text:
            return StoredValue(std::string(word));
        case ValueType::U64:
            return convert_number<std::uint64_t>(arg, word);
        case ValueType::U32:
            return convert_number<std::uint32_t>(arg, word);
        case ValueType::Bool:
            return convert_bool(arg, word);
    }
    // Reached only by a value outside the four enumerators; the word is then kept as text.
    return StoredValue(std::string(word));
}

}  // namespace arg_parser
