// Definitions as plain values: a command with its arguments, groups and subcommands.
// Built afresh for each parse; nothing here is shared or cached.
#pragma once

#include <cstddef>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace arg_parser {

enum class ValueType { Text, U64, U32, Bool };
enum class Action { Store, Append, SetTrue };

inline constexpr std::size_t unbounded = std::numeric_limits<std::size_t>::max();

// One argument of a command: a positional (numbered in the order appended) or a long option
// with an optional short letter.
class Arg {
public:
    static Arg positional(std::string id);
    static Arg option(std::string id, std::string long_name);  // stores one text value
    static Arg flag(std::string id, std::string long_name);    // set-true, Bool, takes no value

    Arg& short_name(char letter);
    Arg& value_name(std::string name);
    Arg& help(std::string text);
    Arg& required(bool yes = true);
    Arg& default_value(std::string value);
    Arg& action(Action action);
    Arg& value_type(ValueType type);
    // Words taken by one occurrence; `unbounded` as max for a list.
    Arg& values_per_occurrence(std::size_t min, std::size_t max);
    // Once its first word is taken, every later word is its value, whatever it begins with.
    Arg& trailing(bool yes = true);

    const std::string& id() const { return id_; }
    bool is_positional() const { return positional_; }
    const std::string& long_name() const { return long_name_; }
    std::optional<char> short_letter() const { return short_name_; }
    // The id in upper case when no value name was set.
    std::string value_name() const;
    const std::string& help() const { return help_; }
    bool is_required() const { return required_; }
    const std::optional<std::string>& default_value() const { return default_value_; }
    Action action() const { return action_; }
    ValueType value_type() const { return value_type_; }
    std::size_t min_values() const { return min_values_; }
    std::size_t max_values() const { return max_values_; }
    bool is_trailing() const { return trailing_; }
    bool takes_value() const { return action_ != Action::SetTrue; }
    // More than one word may land in it.
    bool is_list() const { return trailing_ || max_values_ > 1; }

private:
    explicit Arg(std::string id) : id_(std::move(id)) {}

    std::string id_;
    bool positional_ = true;
    std::string long_name_;
    std::optional<char> short_name_;
    std::string value_name_;
    std::string help_;
    bool required_ = false;
    std::optional<std::string> default_value_;
    Action action_ = Action::Store;
    ValueType value_type_ = ValueType::Text;
    std::size_t min_values_ = 1;
    std::size_t max_values_ = 1;
    bool trailing_ = false;
};

// Recorded with the definition; places no constraint on parsing.
class ArgGroup {
public:
    explicit ArgGroup(std::string name);
    ArgGroup& member(std::string id);
    ArgGroup& multiple(bool yes = true);
    ArgGroup& required(bool yes = true);

    const std::string& name() const { return name_; }
    const std::vector<std::string>& members() const { return members_; }
    bool allows_multiple() const { return multiple_; }
    bool is_required() const { return required_; }

private:
    std::string name_;
    std::vector<std::string> members_;
    bool multiple_ = false;
    bool required_ = false;
};

struct Alias {
    std::string name;
    bool hidden = false;

    bool operator==(const Alias&) const = default;
};

class Command {
public:
    explicit Command(std::string name);
    Command& about(std::string text);
    Command& hidden(bool yes = true);
    Command& alias(std::string name);         // listed in help
    Command& hidden_alias(std::string name);  // accepted, never listed
    // A second argument with the same id, long name or short letter is a defect: throws
    // std::logic_error.
    Command& arg(Arg arg);
    Command& group(ArgGroup group);
    Command& subcommand(Command command);
    Command& help_when_empty(bool yes = true);
    Command& subcommand_required(bool yes = true);

    const std::string& name() const { return name_; }
    const std::string& about() const { return about_; }
    bool is_hidden() const { return hidden_; }
    const std::vector<Alias>& aliases() const { return aliases_; }
    const std::vector<Arg>& args() const { return args_; }
    const std::vector<ArgGroup>& groups() const { return groups_; }
    const std::vector<Command>& subcommands() const { return subcommands_; }
    bool is_help_when_empty() const { return help_when_empty_; }
    bool is_subcommand_required() const { return subcommand_required_; }

    // By primary name or any alias, hidden ones included; exact, no abbreviation.
    const Command* find_subcommand(std::string_view name) const;
    const Arg* find_long(std::string_view long_name) const;
    const Arg* find_short(char letter) const;

    std::string render_help() const;   // the help text of this command
    std::string render_usage() const;  // "Usage: ..." line

private:
    std::string name_;
    std::string about_;
    bool hidden_ = false;
    std::vector<Alias> aliases_;
    std::vector<Arg> args_;
    std::vector<ArgGroup> groups_;
    std::vector<Command> subcommands_;
    bool help_when_empty_ = false;
    bool subcommand_required_ = false;
};

}  // namespace arg_parser
