#include "arg_parser/definition.hpp"

#include <stdexcept>
#include <utility>

namespace arg_parser {

Arg Arg::positional(std::string id) {
    return Arg(std::move(id));
}

Arg Arg::option(std::string id, std::string long_name) {
    Arg arg(std::move(id));
    arg.positional_ = false;
    arg.long_name_ = std::move(long_name);
    return arg;
}

Arg Arg::flag(std::string id, std::string long_name) {
    Arg arg = option(std::move(id), std::move(long_name));
    arg.action_ = Action::SetTrue;
    arg.value_type_ = ValueType::Bool;
    arg.min_values_ = 0;
    arg.max_values_ = 0;
    return arg;
}

Arg& Arg::short_name(char letter) {
    positional_ = false;
    short_name_ = letter;
    return *this;
}

Arg& Arg::value_name(std::string name) {
    value_name_ = std::move(name);
    return *this;
}

Arg& Arg::help(std::string text) {
    help_ = std::move(text);
    return *this;
}

Arg& Arg::required(bool yes) {
    required_ = yes;
    return *this;
}

Arg& Arg::default_value(std::string value) {
    default_value_ = std::move(value);
    return *this;
}

Arg& Arg::action(Action action) {
    action_ = action;
    if (action == Action::SetTrue) {
        value_type_ = ValueType::Bool;
        min_values_ = max_values_ = 0;
    }
    return *this;
}

Arg& Arg::value_type(ValueType type) {
    value_type_ = type;
    return *this;
}

Arg& Arg::values_per_occurrence(std::size_t min, std::size_t max) {
    if (min > max) throw std::logic_error("argument `" + id_ + "`: fewer values allowed than required");
    min_values_ = min;
    max_values_ = max;
    return *this;
}

Arg& Arg::trailing(bool yes) {
    trailing_ = yes;
    return *this;
}

std::string Arg::value_name() const {
    if (!value_name_.empty()) return value_name_;
    std::string upper = id_;
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

ArgGroup::ArgGroup(std::string name) : name_(std::move(name)) {}

ArgGroup& ArgGroup::member(std::string id) {
    members_.push_back(std::move(id));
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

Command::Command(std::string name) : name_(std::move(name)) {}

Command& Command::about(std::string text) {
    about_ = std::move(text);
    return *this;
}

Command& Command::hidden(bool yes) {
    hidden_ = yes;
    return *this;
}

Command& Command::alias(std::string name) {
    aliases_.push_back({std::move(name), false});
    return *this;
}

Command& Command::hidden_alias(std::string name) {
    aliases_.push_back({std::move(name), true});
    return *this;
}

namespace {

// Two arguments answering to the same word would make a parse depend on definition order.
void refuse_clash(const std::vector<Arg>& existing, const Arg& added, const std::string& command) {
    for (const Arg& other : existing) {
        const bool same_long = !added.long_name().empty() && other.long_name() == added.long_name();
        const bool same_short = added.short_letter() && other.short_letter() == added.short_letter();
        if (other.id() == added.id() || same_long || same_short) {
            throw std::logic_error("command `" + command + "`: argument `" + added.id() + "` clashes with `" +
                                   other.id() + "`");
        }
    }
}

}  // namespace

Command& Command::arg(Arg arg) {
    refuse_clash(args_, arg, name_);
    args_.push_back(std::move(arg));
    return *this;
}

Command& Command::group(ArgGroup group) {
    groups_.push_back(std::move(group));
    return *this;
}

Command& Command::subcommand(Command command) {
    subcommands_.push_back(std::move(command));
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
        if (!arg.is_positional() && !arg.long_name().empty() && arg.long_name() == long_name) return &arg;
    }
    return nullptr;
}

const Arg* Command::find_short(char letter) const {
    for (const Arg& arg : args_) {
        if (arg.short_letter() == letter) return &arg;
    }
    return nullptr;
}

}  // namespace arg_parser
