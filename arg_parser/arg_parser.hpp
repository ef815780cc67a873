// The argument-parser engine: definitions as plain values, one parse, typed takes.
// General purpose: it knows nothing of any particular program's grammar.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace arg_parser {

enum class ValueType { Text, U64, U32, Bool };
enum class Action { Store, Append, SetTrue };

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
    Arg& values_per_occurrence(std::size_t min, std::size_t max);
    // Once its first word is taken, every later word is its value, whatever it begins with.
    Arg& trailing(bool yes = true);
    // ... read accessors as the engine needs them
};

// Recorded with the definition; places no constraint on parsing.
class ArgGroup {
public:
    explicit ArgGroup(std::string name);
    ArgGroup& member(std::string id);
    ArgGroup& multiple(bool yes = true);
    ArgGroup& required(bool yes = true);
};

class Command {
public:
    explicit Command(std::string name);
    Command& about(std::string text);
    Command& hidden(bool yes = true);
    Command& alias(std::string name);         // listed in help
    Command& hidden_alias(std::string name);  // accepted, never listed
    Command& arg(Arg arg);
    Command& group(ArgGroup group);
    Command& subcommand(Command command);
    Command& help_when_empty(bool yes = true);
    Command& subcommand_required(bool yes = true);

    const std::string& name() const;
    // ... read accessors (about, hidden, aliases, args, groups, subcommands, settings)
    std::string render_help() const;   // the help text of this command
    std::string render_usage() const;  // "Usage: ..." line(s)
};

enum class ErrorKind {
    HelpRequested,         // -h, --help or the help subcommand
    HelpWhenEmpty,         // a command with help-when-empty given nothing
    UnknownSubcommand,
    UnknownArgument,
    MissingRequiredArgument,
    MissingSubcommand,
    InvalidValue,
    InvalidNumber,         // malformed or out of range
    UnexpectedValue,       // a surplus positional word, or a value given to a flag
    ArgumentGivenTwice,
    InvalidUtf8,
};

class Error {
public:
    Error(ErrorKind kind, std::string message);  // bare: no command attached yet
    // Attaches the usage (and, for help kinds, the help) of `command`.
    Error formatted_for(const Command& command) &&;
    ErrorKind kind() const;
    const std::string& message() const;
    bool is_help() const;  // HelpRequested or HelpWhenEmpty
    // One line, for check failure messages.
    std::string render_diagnostic() const;
    // For a person: the help for help kinds; otherwise message, usage and a pointer to --help.
    std::string render_for_person() const;
};

using StoredValue = std::variant<std::string, std::uint64_t, std::uint32_t, bool>;

// Thrown by a typed take whose type differs from what the definition stored: the grammar and
// the reading code disagree, a defect rather than bad input.
class DefinitionMismatch : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

class Matches {
public:
    // For hand-made results in tests.
    Matches& add_value(std::string id, StoredValue value);
    Matches& set_subcommand(std::string name, Matches sub);

    // Each take removes what it returns; an id holding nothing yields absent.
    std::optional<std::pair<std::string, Matches>> take_subcommand();
    std::optional<std::string> take_text(std::string_view id);
    std::optional<std::uint64_t> take_u64(std::string_view id);
    std::optional<std::uint32_t> take_u32(std::string_view id);
    std::optional<bool> take_bool(std::string_view id);
    std::optional<std::vector<std::string>> take_texts(std::string_view id);
};

using ParseOutcome = std::variant<Matches, Error>;

// argv[0] is the program name: its file-name part is displayed, and it is never matched.
ParseOutcome parse(const Command& root, std::span<const std::string> argv);

}  // namespace arg_parser
