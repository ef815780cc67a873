/*
 * Builds a command definition step by step and answers lookups by name on it. Setters return the
 * object they changed so calls can be chained, whereas add_group and add_subcommand return the new
 * child to be filled in. Texts are kept as views, so their storage must outlive the definition.
 * The find methods scan in definition order and return a pointer into the command's own list, or
 * null when nothing matches.
 */
#include "arg_parser/definition.hpp"

#include <stdexcept>
#include <utility>

namespace arg_parser {

Arg& Arg::values_per_occurrence(std::size_t min, std::size_t max) {
    // Checked before either field is written, so a throw leaves the argument as it was. Equal
    // bounds pass: 2 and 2 asks for exactly two words.
    if (min > max) {
        throw std::logic_error("argument `" + std::string(id_) + "`: fewer values allowed than required");
    }
    min_values_ = min;
    max_values_ = max;
    return *this;
}

std::string Arg::value_name() const {
    if (!value_name_.empty()) return std::string(value_name_);
    std::string upper(id_);
    for (char& c : upper) {
        // Changes ASCII letters only, whatever the locale: `out-dir` becomes `OUT-DIR`.
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

std::optional<std::string_view> Arg::default_value() const {
    // The flag decides, not the text, so an empty default is still distinct from none.
    if (!has_default_) return std::nullopt;
    return default_value_;
}

ArgGroup::ArgGroup(TextRef name, DefinitionArena* arena)
    : name_(name.view()), members_(ArenaAllocator<std::string_view>(arena)) {}

ArgGroup& ArgGroup::member(TextRef id) {
    members_.push_back(id.view());
    return *this;
}

ArgGroup& ArgGroup::members(std::initializer_list<TextRef> ids) {
    members_.reserve(members_.size() + ids.size());
    for (const TextRef id : ids) members_.push_back(id.view());
    return *this;
}

ArgGroup& ArgGroup::multiple(bool yes) {
    multiple_ = yes;
    return *this;
}

ArgGroup& ArgGroup::required(bool yes) {
    required_ = yes;
    return *this;
}

Command::Command(TextRef name, DefinitionArena* arena)
    : name_(name.view()),
      aliases_(ArenaAllocator<Alias>(arena)),
      args_(ArenaAllocator<Arg>(arena)),
      groups_(ArenaAllocator<ArgGroup>(arena)),
      subcommands_(ArenaAllocator<Command>(arena)) {}

Command& Command::about(TextRef text) {
    about_ = text.view();
    return *this;
}

Command& Command::hidden(bool yes) {
    hidden_ = yes;
    return *this;
}

Command& Command::alias(TextRef name) {
    aliases_.push_back({name.view(), false});
    return *this;
}

Command& Command::hidden_alias(TextRef name) {
    aliases_.push_back({name.view(), true});
    return *this;
}

namespace {

// Kept apart, so the check below stays small on the path every argument takes.
[[noreturn, gnu::cold, gnu::noinline]] void clash(std::string_view command, std::string_view added,
                                                  std::string_view other) {
    throw std::logic_error("command `" + std::string(command) + "`: argument `" + std::string(added) +
                           "` clashes with `" + std::string(other) + "`");
}

// Two arguments answering to the same word would make a parse depend on definition order.
void refuse_clash(std::span<const Arg> existing, const Arg& added, std::string_view command) {
    const std::string_view long_name = added.long_name();
    const std::optional<char> letter = added.short_letter();
    for (const Arg& other : existing) {
        // Absent names must not count as equal: two empty long names match, and so do two empty
        // optionals, so without these guards any two positionals would clash.
        const bool same_long = !long_name.empty() && other.long_name() == long_name;
        const bool same_short = letter && other.short_letter() == letter;
        if (same_short || same_long || other.id() == added.id()) clash(command, added.id(), other.id());
    }
}

}  // namespace

Command& Command::arg(const Arg& arg) {
    // Runs before the append, so a refused argument is not added. Only this command's own
    // arguments are compared, so a subcommand may reuse `--jobs`.
    refuse_clash(args_, arg, name_);
    args_.push_back(arg);
    return *this;
}

Command& Command::group(ArgGroup group) {
    groups_.push_back(std::move(group));
    return *this;
}

ArgGroup& Command::add_group(TextRef name) {
    return groups_.emplace_back(name, arena());
}

Command& Command::subcommand(Command command) {
    subcommands_.push_back(std::move(command));
    return *this;
}

Command& Command::add_subcommand(TextRef name) {
    return subcommands_.emplace_back(name, arena());
}

Command& Command::reserve_args(std::size_t count) {
    // vector::reserve takes a total, so with 3 arguments held and a count of 2 this asks for 5.
    args_.reserve(args_.size() + count);
    return *this;
}

Command& Command::reserve_subcommands(std::size_t count) {
    subcommands_.reserve(subcommands_.size() + count);
    return *this;
}

Command& Command::help_when_empty(bool yes) {
    help_when_empty_ = yes;
    return *this;
}

Command& Command::subcommand_required(bool yes) {
    subcommand_required_ = yes;
    return *this;
}

// Tries a subcommand's name and then its aliases before moving to the next. If `make` has the
// alias `m` and a later subcommand is named `m`, looking up `m` gives `make`.
const Command* Command::find_subcommand(std::string_view name) const {
    for (const Command& sub : subcommands_) {
        if (sub.name_ == name) return &sub;
        for (const Alias& alias : sub.aliases_) {
            if (alias.name == name) return &sub;
        }
    }
    return nullptr;
}

const Arg* Command::find_long(std::string_view long_name) const {
    for (const Arg& arg : args_) {
        // Without the test for an empty name, an empty search text would match an option that has
        // only a short letter.
        if (!arg.is_positional() && !arg.long_name().empty() && arg.long_name() == long_name) return &arg;
    }
    return nullptr;
}

const Arg* Command::find_short(char letter) const {
    for (const Arg& arg : args_) {
        // An empty optional never equals a character, so arguments without a letter drop out.
        if (arg.short_letter() == letter) return &arg;
    }
    return nullptr;
}

}  // namespace arg_parser
