// Errors of a parse: values the caller must look at, made of a kind and a message.
#pragma once

#include <array>
#include <string>
#include <string_view>

namespace arg_parser {

class Command;

// Every kind of error with its short lower-case name, once: the enumeration, the names and the
// list of all kinds (which the grammar coverage takes them from) are each made from this list.
#define ARG_PARSER_ERROR_KINDS(KIND)                                                                \
    KIND(HelpRequested, "help requested")            /* -h, --help or the help subcommand */        \
    KIND(HelpWhenEmpty, "help for an empty command") /* help-when-empty given nothing */            \
    KIND(UnknownSubcommand, "unknown subcommand")                                                   \
    KIND(UnknownArgument, "unknown argument")                                                       \
    KIND(MissingRequiredArgument, "missing required argument")                                      \
    KIND(MissingSubcommand, "missing subcommand")                                                   \
    KIND(InvalidValue, "invalid value")       /* an option without its value, or a refused value */ \
    KIND(InvalidNumber, "invalid number")     /* malformed or out of range */                       \
    KIND(UnexpectedValue, "unexpected value") /* a surplus positional word, or a flag's value */    \
    KIND(ArgumentGivenTwice, "argument given twice")                                                \
    KIND(InvalidUtf8, "invalid UTF-8")

enum class ErrorKind {
#define ARG_PARSER_ERROR_KIND(kind, name) kind,
    ARG_PARSER_ERROR_KINDS(ARG_PARSER_ERROR_KIND)
#undef ARG_PARSER_ERROR_KIND
};

inline constexpr std::array all_error_kinds = {
#define ARG_PARSER_ERROR_KIND(kind, name) ErrorKind::kind,
    ARG_PARSER_ERROR_KINDS(ARG_PARSER_ERROR_KIND)
#undef ARG_PARSER_ERROR_KIND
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
