// What a parse yields: the values per id and at most one matched subcommand, taken out by type.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace arg_parser {

using StoredValue = std::variant<std::string, std::uint64_t, std::uint32_t, bool>;

// Thrown by a typed take whose type differs from what the definition stored: the grammar and
// the reading code disagree, a defect rather than bad input.
class DefinitionMismatch : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// "text", "u64", "u32" or "bool".
const char* type_name(const StoredValue& value);

class Matches {
public:
    // For hand-made results in tests; the parse uses them too. Values of one id accumulate.
    Matches& add_value(std::string_view id, StoredValue value);
    Matches& set_subcommand(std::string_view name, Matches sub);

    // Each take removes what it returns; an id holding nothing yields absent.
    std::optional<std::pair<std::string, Matches>> take_subcommand();
    std::optional<std::string> take_text(std::string_view id);
    std::optional<std::uint64_t> take_u64(std::string_view id);
    std::optional<std::uint32_t> take_u32(std::string_view id);
    std::optional<bool> take_bool(std::string_view id);
    std::optional<std::vector<std::string>> take_texts(std::string_view id);

    bool contains(std::string_view id) const;
    std::vector<std::string_view> ids() const;  // in order of their first value
    const std::vector<StoredValue>* values_of(std::string_view id) const;
    std::optional<std::string_view> subcommand_name() const;
    const Matches* subcommand_matches() const;

    bool operator==(const Matches&) const = default;

private:
    struct Entry {
        std::string id;
        std::vector<StoredValue> values;
        bool operator==(const Entry&) const = default;
    };
    std::optional<std::vector<StoredValue>> take_values(std::string_view id);
    template <class T>
    std::optional<T> take_one(std::string_view id, const char* expected);

    std::vector<Entry> entries_;  // in order of first value
    std::string subcommand_name_;
    std::vector<Matches> subcommand_;  // empty or one: the matched subcommand's own results
};

}  // namespace arg_parser
