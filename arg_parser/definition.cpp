#include "arg_parser/definition.hpp"

#include <stdexcept>
#include <utility>

namespace arg_parser {

Arg Arg::positional(TextRef id) {
    return Arg(id);
}

Arg Arg::option(TextRef id, TextRef long_name) {
    Arg arg(id);
    arg.positional_ = false;
    arg.long_name_ = long_name.view();
    return arg;
}

Arg Arg::flag(TextRef id, TextRef long_name) {
    Arg arg = option(id, long_name);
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

Arg& Arg::value_name(TextRef name) {
    value_name_ = name.view();
    return *this;
}

Arg& Arg::help(TextRef text) {
    help_ = text.view();
    return *this;
}

Arg& Arg::required(bool yes) {
    required_ = yes;
    return *this;
}

Arg& Arg::default_value(TextRef value) {
    default_value_ = value.view();
    has_default_ = true;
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
    if (min > max) {
        throw std::logic_error("argument `" + std::string(id_) + "`: fewer values allowed than required");
    }
    min_values_ = min;
    max_values_ = max;
    return *this;
}

Arg& Arg::trailing(bool yes) {
    trailing_ = yes;
    return *this;
}

std::string Arg::value_name() const {
    if (!value_name_.empty()) return std::string(value_name_);
    std::string upper(id_);
    for (char& c : upper) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return upper;
}

std::optional<std::string_view> Arg::default_value() const {
    if (!has_default_) return std::nullopt;
    return default_value_;
}

ArgGroup::ArgGroup(TextRef name, allocator_type memory) : name_(name.view()), members_(memory) {}

ArgGroup::ArgGroup(const ArgGroup& other, allocator_type memory)
    : name_(other.name_), members_(other.members_, memory), multiple_(other.multiple_), required_(other.required_) {}

ArgGroup::ArgGroup(ArgGroup&& other, allocator_type memory)
    : name_(other.name_),
      members_(std::move(other.members_), memory),
      multiple_(other.multiple_),
      required_(other.required_) {}

ArgGroup& ArgGroup::member(TextRef id) {
    members_.push_back(id.view());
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

Command::Command(TextRef name, allocator_type memory)
    : name_(name.view()), aliases_(memory), args_(memory), groups_(memory), subcommands_(memory) {}

Command::Command(const Command& other, allocator_type memory)
    : name_(other.name_),
      about_(other.about_),
      hidden_(other.hidden_),
      help_when_empty_(other.help_when_empty_),
      subcommand_required_(other.subcommand_required_),
      aliases_(other.aliases_, memory),
      args_(other.args_, memory),
      groups_(other.groups_, memory),
      subcommands_(other.subcommands_, memory) {}

Command::Command(Command&& other, allocator_type memory)
    : name_(other.name_),
      about_(other.about_),
      hidden_(other.hidden_),
      help_when_empty_(other.help_when_empty_),
      subcommand_required_(other.subcommand_required_),
      aliases_(std::move(other.aliases_), memory),
      args_(std::move(other.args_), memory),
      groups_(std::move(other.groups_), memory),
      subcommands_(std::move(other.subcommands_), memory) {}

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

// Two arguments answering to the same word would make a parse depend on definition order.
void refuse_clash(std::span<const Arg> existing, const Arg& added, std::string_view command) {
    for (const Arg& other : existing) {
        const bool same_long = !added.long_name().empty() && other.long_name() == added.long_name();
        const bool same_short = added.short_letter() && other.short_letter() == added.short_letter();
        if (other.id() == added.id() || same_long || same_short) {
            throw std::logic_error("command `" + std::string(command) + "`: argument `" + std::string(added.id()) +
                                   "` clashes with `" + std::string(other.id()) + "`");
        }
    }
}

}  // namespace

Command& Command::arg(Arg arg) {
    refuse_clash(args_, arg, name_);
    args_.push_back(arg);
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
