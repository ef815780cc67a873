/*
 * Carries one refused or help-requesting parse from its creation to the text shown for it. An
 * error starts with a kind and a message; the formatting step then adds usage, path and, for help
 * kinds, the rendered help. Both renderers read that stored text, so no command is needed once
 * formatting is done.
 */
#include "arg_parser/error.hpp"

#include <cstdio>
#include <utility>

#include "arg_parser/definition.hpp"
#include "arg_parser/help.hpp"

namespace arg_parser {

const char* kind_name(ErrorKind kind) {
    switch (kind) {
#define ARG_PARSER_ERROR_KIND(kind, name) \
    case ErrorKind::kind:                 \
        return name;
        ARG_PARSER_ERROR_KINDS(ARG_PARSER_ERROR_KIND)
#undef ARG_PARSER_ERROR_KIND
    }
    // Reached only by a value outside the enumeration, since the list gives each kind a case.
    return "error";
}

Error::Error(ErrorKind kind, std::string message) : kind_(kind), message_(std::move(message)) {}

Error Error::formatted_for(const Command& command) && {
    return std::move(*this).formatted_at(command, command.name());
}

Error Error::formatted_at(const Command& command, std::string_view path) && {
    usage_ = usage_line(command, path);
    help_ = is_help() ? help_text(command, path) : std::string();
    path_ = path;
    return std::move(*this);
}

Error Error::with_hint(std::string hint) && {
    hint_ = std::move(hint);
    return std::move(*this);
}

bool Error::is_help() const {
    return kind_ == ErrorKind::HelpRequested || kind_ == ErrorKind::HelpWhenEmpty;
}

namespace {

// Control characters would break the one line a diagnostic must stay on.
void append_one_line(std::string& out, const std::string& message) {
    for (char c : message) {
        // Where char is signed, bytes from 0x80 up are negative and would pass the < 0x20 test,
        // escaping UTF-8 text.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (byte < 0x20 || byte == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u{%x}", static_cast<unsigned>(byte));
            out += escape;
        } else {
            out.push_back(c);
        }
    }
}

}  // namespace

std::string Error::render_diagnostic() const {
    std::string out = kind_name(kind_);
    out += ": ";
    append_one_line(out, message_);
    return out;
}

std::string Error::render_for_person() const {
    // A help kind that was never formatted has no help text and falls through to its message.
    if (is_help() && !help_.empty()) return help_;
    std::string out = "error: " + message_ + "\n";
    if (!hint_.empty()) out += hint_ + "\n";
    // Without formatting path_ is empty too, so the pointer to --help would name no command.
    if (usage_.empty()) return out;
    out += "\n" + usage_ + "\n\nRun `" + path_ + " --help` to see what it accepts.\n";
    return out;
}

}  // namespace arg_parser
