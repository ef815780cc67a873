/*
 * Holds what was matched for one command: a list of ids, each with its values, and at most one
 * nested set for a subcommand. The take methods move values out and remove the entry, so a second
 * take of the same id finds nothing, while the const methods only look. Asking for a type other
 * than the stored one throws, which keeps a wrong definition apart from an argument that was not
 * given.
 */
#include "arg_parser/results.hpp"

#include <algorithm>

namespace arg_parser {

const char* type_name(const StoredValue& value) {
    // Indexed by the variant's active alternative, so the names must stand in the same order as
    // the types in StoredValue.
    static constexpr const char* names[] = {"text", "u64", "u32", "bool"};
    return names[value.index()];
}

namespace {

[[noreturn]] void definition_mismatch(std::string_view id, std::string_view expected,
                                      std::string_view actual) {
    throw DefinitionMismatch("Mismatch between definition and access of `" + std::string(id) +
                             "`. Could not downcast to " + std::string(expected) + ", need to downcast to " +
                             std::string(actual) + "\n");
}

}  // namespace

Matches& Matches::add_value(std::string_view id, StoredValue value) {
    // Values gather under one entry per id, in order of first appearance: adding a=1, b=2, a=3
    // leaves a with 1 and 3, then b with 2.
    auto entry = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
    if (entry == entries_.end()) {
        entries_.push_back({std::string(id), {}});
        // Found anew, because push_back may have moved the entries.
        entry = std::prev(entries_.end());
    }
    entry->values.push_back(std::move(value));
    return *this;
}

Matches& Matches::set_subcommand(std::string_view name, Matches sub) {
    subcommand_name_ = name;
    // Cleared first, so a second call replaces the earlier subcommand and there is never more than
    // one.
    subcommand_.clear();
    subcommand_.push_back(std::move(sub));
    return *this;
}

std::optional<std::pair<std::string, Matches>> Matches::take_subcommand() {
    if (subcommand_.empty()) return std::nullopt;
    std::pair<std::string, Matches> taken{std::move(subcommand_name_), std::move(subcommand_.front())};
    subcommand_name_.clear();
    subcommand_.clear();
    return taken;
}

std::optional<std::vector<StoredValue>> Matches::take_values(std::string_view id) {
    auto entry = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
    if (entry == entries_.end()) return std::nullopt;
    // Moved out before the erase, which destroys the entry.
    std::vector<StoredValue> values = std::move(entry->values);
    entries_.erase(entry);
    return values;
}

// One value is read; an id given several values (an appended list) yields the first.
template <class T>
std::optional<T> Matches::take_one(std::string_view id, const char* expected) {
    // The entry is gone from here on, even when the type turns out wrong and this throws. Values
    // after the first are dropped with it.
    auto values = take_values(id);
    if (!values || values->empty()) return std::nullopt;
    StoredValue& first = values->front();
    if (T* value = std::get_if<T>(&first)) return std::move(*value);
    definition_mismatch(id, expected, type_name(first));
}

std::optional<std::string> Matches::take_text(std::string_view id) {
    return take_one<std::string>(id, "text");
}
// The type must match exactly: a stored u32 is not widened but refused as a mismatch.
std::optional<std::uint64_t> Matches::take_u64(std::string_view id) {
    return take_one<std::uint64_t>(id, "u64");
}
std::optional<std::uint32_t> Matches::take_u32(std::string_view id) {
    return take_one<std::uint32_t>(id, "u32");
}
std::optional<bool> Matches::take_bool(std::string_view id) {
    return take_one<bool>(id, "bool");
}

std::optional<std::vector<std::string>> Matches::take_texts(std::string_view id) {
    auto values = take_values(id);
    // An unknown id gives no list at all, which is different from an empty one.
    if (!values) return std::nullopt;
    std::vector<std::string> texts;
    texts.reserve(values->size());
    for (StoredValue& value : *values) {
        auto* text = std::get_if<std::string>(&value);
        if (!text) definition_mismatch(id, "text", type_name(value));
        texts.push_back(std::move(*text));
    }
    return texts;
}

bool Matches::contains(std::string_view id) const {
    return values_of(id) != nullptr;
}

std::vector<std::string_view> Matches::ids() const {
    std::vector<std::string_view> ids;
    ids.reserve(entries_.size());
    // These are views into the entries and hold only while the entries stay unchanged.
    for (const Entry& entry : entries_) ids.push_back(entry.id);
    return ids;
}

const std::vector<StoredValue>* Matches::values_of(std::string_view id) const {
    auto entry = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.id == id; });
    // The pointer looks into the entries, so adding or taking values may leave it dangling.
    return entry == entries_.end() ? nullptr : &entry->values;
}

std::optional<std::string_view> Matches::subcommand_name() const {
    if (subcommand_.empty()) return std::nullopt;
    return subcommand_name_;
}

const Matches* Matches::subcommand_matches() const {
    return subcommand_.empty() ? nullptr : &subcommand_.front();
}

}  // namespace arg_parser
