// Definitions as plain values: a command with its arguments, groups and subcommands.
// Built afresh for each parse; nothing here is shared or cached. A definition refers to its
// texts instead of copying them, and takes its lists from the arena it was made with (the heap
// without one), so a caller can build a whole tree without touching the heap.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "arg_parser/arena.hpp"

namespace arg_parser {

enum class ValueType { Text, U64, U32, Bool };
enum class Action { Store, Append, SetTrue };

inline constexpr std::size_t unbounded = std::numeric_limits<std::size_t>::max();

// A text a definition refers to. Made implicitly only from a constant expression (a string
// literal, or a constant view of static storage), so it cannot dangle; `borrowed` names the one
// other way in, for run-time texts whose owner keeps them alive as long as any definition
// holding them.
class TextRef {
public:
    consteval TextRef(const char* literal) : view_(literal) {}
    consteval TextRef(std::string_view constant) : view_(constant) {}
    static constexpr TextRef borrowed(std::string_view text) { return TextRef(text, Borrowed{}); }

    constexpr std::string_view view() const { return view_; }

private:
    struct Borrowed {};
    constexpr TextRef(std::string_view text, Borrowed) : view_(text) {}

    std::string_view view_;
};

// One argument of a command: a positional (numbered in the order appended) or a long option
// with an optional short letter.
class Arg {
public:
    static constexpr Arg positional(TextRef id) { return Arg(id); }
    static constexpr Arg option(TextRef id, TextRef long_name) {  // stores one text value
        Arg arg(id);
        arg.positional_ = false;
        arg.long_name_ = long_name.view();
        return arg;
    }
    static constexpr Arg flag(TextRef id, TextRef long_name) {  // set-true, Bool, takes no value
        return option(id, long_name).action(Action::SetTrue);
    }

    constexpr Arg& short_name(char letter) {
        positional_ = false;
        short_name_ = letter;
        return *this;
    }
    constexpr Arg& value_name(TextRef name) {
        value_name_ = name.view();
        return *this;
    }
    constexpr Arg& help(TextRef text) {
        help_ = text.view();
        return *this;
    }
    constexpr Arg& required(bool yes = true) {
        required_ = yes;
        return *this;
    }
    constexpr Arg& default_value(TextRef value) {
        default_value_ = value.view();
        has_default_ = true;
        return *this;
    }
    constexpr Arg& action(Action action) {
        action_ = action;
        if (action == Action::SetTrue) {
            value_type_ = ValueType::Bool;
            min_values_ = max_values_ = 0;
        }
        return *this;
    }
    constexpr Arg& value_type(ValueType type) {
        value_type_ = type;
        return *this;
    }
    // Words taken by one occurrence; `unbounded` as max for a list.
    Arg& values_per_occurrence(std::size_t min, std::size_t max);
    // Its values name files or folders: completion offers file names for them, and for no other
    // value. Parsing takes them as text.
    constexpr Arg& path(bool yes = true) {
        path_ = yes;
        return *this;
    }
    // Once its first word is taken, every later word is its value, whatever it begins with.
    constexpr Arg& trailing(bool yes = true) {
        trailing_ = yes;
        return *this;
    }

    std::string_view id() const { return id_; }
    bool is_positional() const { return positional_; }
    std::string_view long_name() const { return long_name_; }
    std::optional<char> short_letter() const { return short_name_; }
    // The id in upper case when no value name was set.
    std::string value_name() const;
    std::string_view help() const { return help_; }
    bool is_required() const { return required_; }
    std::optional<std::string_view> default_value() const;
    Action action() const { return action_; }
    ValueType value_type() const { return value_type_; }
    std::size_t min_values() const { return min_values_; }
    std::size_t max_values() const { return max_values_; }
    bool is_trailing() const { return trailing_; }
    bool is_path() const { return path_; }
    bool takes_value() const { return action_ != Action::SetTrue; }
    // More than one word may land in it.
    bool is_list() const { return trailing_ || max_values_ > 1; }

private:
    constexpr explicit Arg(TextRef id) : id_(id.view()) {}

    std::string_view id_;
    std::string_view long_name_;
    std::string_view value_name_;
    std::string_view help_;
    std::string_view default_value_;
    bool has_default_ = false;
    bool positional_ = true;
    std::optional<char> short_name_;
    bool required_ = false;
    bool trailing_ = false;
    bool path_ = false;
    Action action_ = Action::Store;
    ValueType value_type_ = ValueType::Text;
    std::size_t min_values_ = 1;
    std::size_t max_values_ = 1;
};

template <class T>
using DefinitionList = std::vector<T, ArenaAllocator<T>>;

// Recorded with the definition; places no constraint on parsing.
class ArgGroup {
public:
    explicit ArgGroup(TextRef name, DefinitionArena* arena = nullptr);

    ArgGroup& member(TextRef id);
    // Every id in order, after any already listed, with room for all of them made at once.
    ArgGroup& members(std::initializer_list<TextRef> ids);
    ArgGroup& multiple(bool yes = true);
    ArgGroup& required(bool yes = true);

    std::string_view name() const { return name_; }
    std::span<const std::string_view> members() const { return members_; }
    bool allows_multiple() const { return multiple_; }
    bool is_required() const { return required_; }

private:
    std::string_view name_;
    DefinitionList<std::string_view> members_;
    bool multiple_ = false;
    bool required_ = false;
};

struct Alias {
    std::string_view name;
    bool hidden = false;

    bool operator==(const Alias&) const = default;
};

class Command {
public:
    // The lists take memory from `arena`, which must outlive the command and any command they
    // are moved into; without one, from the heap. A copy takes its memory from the heap.
    explicit Command(TextRef name, DefinitionArena* arena = nullptr);

    DefinitionArena* arena() const { return args_.get_allocator().arena(); }

    Command& about(TextRef text);
    Command& hidden(bool yes = true);
    Command& alias(TextRef name);         // listed in help
    Command& hidden_alias(TextRef name);  // accepted, never listed
    // A second argument with the same id, long name or short letter is a defect: throws
    // std::logic_error.
    Command& arg(const Arg& arg);
    Command& group(ArgGroup group);
    // A group made in place, with this command's arena, for the caller to fill in; the
    // reference holds until the next group is added.
    ArgGroup& add_group(TextRef name);
    Command& subcommand(Command command);
    // A subcommand made in place, with this command's arena, for the caller to fill in; the
    // reference holds until the next subcommand is added beyond the room reserved.
    Command& add_subcommand(TextRef name);
    // Room for `count` more, allocated at once rather than in growing steps.
    Command& reserve_args(std::size_t count);
    Command& reserve_subcommands(std::size_t count);
    Command& help_when_empty(bool yes = true);
    Command& subcommand_required(bool yes = true);

    std::string_view name() const { return name_; }
    std::string_view about() const { return about_; }
    bool is_hidden() const { return hidden_; }
    std::span<const Alias> aliases() const { return aliases_; }
    std::span<const Arg> args() const { return args_; }
    std::span<const ArgGroup> groups() const { return groups_; }
    std::span<const Command> subcommands() const { return subcommands_; }
    bool is_help_when_empty() const { return help_when_empty_; }
    bool is_subcommand_required() const { return subcommand_required_; }

    // By primary name or any alias, hidden ones included; exact, no abbreviation.
    const Command* find_subcommand(std::string_view name) const;
    const Arg* find_long(std::string_view long_name) const;
    const Arg* find_short(char letter) const;

    std::string render_help() const;   // the help text of this command
    std::string render_usage() const;  // "Usage: ..." line

private:
    std::string_view name_;
    std::string_view about_;
    bool hidden_ = false;
    bool help_when_empty_ = false;
    bool subcommand_required_ = false;
    DefinitionList<Alias> aliases_;
    DefinitionList<Arg> args_;
    DefinitionList<ArgGroup> groups_;
    DefinitionList<Command> subcommands_;
};

}  // namespace arg_parser
