// Errors of a parse: values the caller must look at, made of a kind and a message.
#pragma once

#include <string>
#include <string_view>

namespace arg_parser {

class Command;

enum class ErrorKind {
    HelpRequested,  // -h, --help or the help subcommand
    HelpWhenEmpty,  // a command with help-when-empty given nothing
    UnknownSubcommand,
    UnknownArgument,
    MissingRequiredArgument,
    MissingSubcommand,
    InvalidValue,     // an option without its value, or a value its type refuses
    InvalidNumber,    // malformed or out of range
    UnexpectedValue,  // a surplus positional word, or a value given to a flag
    ArgumentGivenTwice,
    InvalidUtf8,
};

// A short lower-case name of the kind, e.g. "unknown subcommand".
const char* kind_name(ErrorKind kind);

class Error {
public:
    Error(ErrorKind kind, std::string message);  // bare: no command attached yet
    // Attaches the usage (and, for help kinds, the help) of `command`.
    Error formatted_for(const Command& command) &&;
    // As formatted_for, with the command shown under `path` (e.g. "jay live start").
    Error formatted_at(const Command& command, std::string_view path) &&;
    // A line shown to a person after the message, e.g. naming near names; none when empty.
    Error with_hint(std::string hint) &&;

    ErrorKind kind() const { return kind_; }
    const std::string& message() const { return message_; }
    bool is_help() const;  // HelpRequested or HelpWhenEmpty
    // Empty until formatted.
    const std::string& usage() const { return usage_; }
    const std::string& hint() const { return hint_; }
    // One line, for check failure messages.
    std::string render_diagnostic() const;
    // For a person: the help for help kinds; otherwise message, usage and a pointer to --help.
    std::string render_for_person() const;

private:
    ErrorKind kind_;
    std::string message_;
    std::string usage_;
    std::string hint_;
    std::string help_;
    std::string path_;
};

}  // namespace arg_parser
