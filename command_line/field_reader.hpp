// Reading a subcommand's fields out of its parse results, in the model's field order, and the
// three extraction errors with their exact messages.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arg_parser/arg_parser.hpp"
#include "command_line/model.hpp"

namespace command_line {

arg_parser::Error missing_subcommand();
arg_parser::Error unrecognized_subcommand(std::string_view name);
arg_parser::Error missing_required_argument(std::string_view id);

// Typed reads of one subcommand's results. The first required field that reads absent is
// remembered and every later read is skipped, so the error names the first one in field order.
// A stored value of another type throws the engine's DefinitionMismatch (a defect, not input).
class FieldReader {
public:
    explicit FieldReader(arg_parser::Matches& results) : results_(results) {}

    std::string text(std::string_view id) { return required(id, &arg_parser::Matches::take_text); }
    bool flag(std::string_view id) { return required(id, &arg_parser::Matches::take_bool); }
    std::uint64_t u64(std::string_view id) { return required(id, &arg_parser::Matches::take_u64); }
    std::uint32_t u32(std::string_view id) { return required(id, &arg_parser::Matches::take_u32); }

    std::optional<std::string> optional_text(std::string_view id) {
        return optional(id, &arg_parser::Matches::take_text);
    }
    std::optional<std::uint64_t> optional_u64(std::string_view id) {
        return optional(id, &arg_parser::Matches::take_u64);
    }
    // An absent list is empty, never an error.
    std::vector<std::string> list(std::string_view id) {
        return optional(id, &arg_parser::Matches::take_texts).value_or(std::vector<std::string>{});
    }

    // The whole record, or the error of the first missing required field.
    template <class Union, class Variant>
    Extracted<Union> finish(Variant&& value) const {
        if (missing_) return missing_required_argument(*missing_);
        return Union{std::forward<Variant>(value)};
    }

private:
    template <class T>
    using Take = std::optional<T> (arg_parser::Matches::*)(std::string_view);

    template <class T>
    T required(std::string_view id, Take<T> take) {
        if (missing_) return T{};
        std::optional<T> value = (results_.*take)(id);
        if (!value) {
            missing_ = std::string(id);
            return T{};
        }
        return std::move(*value);
    }

    template <class T>
    std::optional<T> optional(std::string_view id, Take<T> take) {
        if (missing_) return std::nullopt;
        return (results_.*take)(id);
    }

    arg_parser::Matches& results_;
    std::optional<std::string> missing_;
};

// One subcommand name with the reads of its variant, for a name-ordered table per level.
template <class Union>
struct NamedReader {
    std::string_view name;
    Extracted<Union> (*read)(arg_parser::Matches& results);
};

template <class Union, class Variant>
Extracted<Union> no_fields(arg_parser::Matches&) {
    return Union{Variant{}};
}

template <class Union, std::size_t N>
const NamedReader<Union>* reader_named(const std::array<NamedReader<Union>, N>& readers,
                                       std::string_view name) {
    const auto found = std::ranges::find(readers, name, &NamedReader<Union>::name);
    return found == readers.end() ? nullptr : &*found;
}

// The variant named `name` read from its own results, or the unrecognized-subcommand error.
template <class Union, std::size_t N>
Extracted<Union> read_subcommand(const std::array<NamedReader<Union>, N>& readers, std::string_view name,
                                 arg_parser::Matches& results) {
    const NamedReader<Union>* reader = reader_named(readers, name);
    if (!reader) return unrecognized_subcommand(name);
    return reader->read(results);
}

}  // namespace command_line
