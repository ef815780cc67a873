/*
 * Renders a command definition as usage and help text, and decides where the built-in help
 * applies. The help text is the description, the usage line, then up to three sections whose rows
 * are built from the definition and aligned separately. The token and column functions are the
 * shared pieces, so a change to one alters the help and the generated documents together. Nothing
 * is stored: each call reads the definition anew.
 */
#include "arg_parser/help.hpp"

#include <algorithm>
#include <vector>

namespace arg_parser {

namespace {

// Two columns: a name and its description, aligned within one section.
struct Row {
    std::string left;
    std::string right;
};

// Counts code points by skipping UTF-8 continuation bytes (10xxxxxx): "é" is two bytes but counts
// as 1. Wide or combining characters still count as one each.
std::size_t display_width(std::string_view utf8) {
    return static_cast<std::size_t>(std::count_if(
        utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
}

// Pads each name to the widest in its section plus two blanks: beside "[MODE]" (6), "<ID>" (4)
// gets 6 - 4 + 2 = 4. A row without a description gets no padding, so no line ends in blanks, and
// an empty section leaves out its heading too.
void append_section(std::string& out, std::string_view heading, const std::vector<Row>& rows) {
    if (rows.empty()) return;
    std::size_t width = 0;
    for (const Row& row : rows) width = std::max(width, display_width(row.left));
    out += "\n";
    out += heading;
    out += ":\n";
    for (const Row& row : rows) {
        out += "  " + row.left;
        if (!row.right.empty()) {
            out.append(width - display_width(row.left) + 2, ' ');
            out += row.right;
        }
        out += "\n";
    }
}

}  // namespace

// The pieces of a row, shared with the generated documents.
std::string positional_token(const Arg& arg) {
    const std::string name = arg.value_name();
    std::string token = arg.is_required() ? "<" + name + ">" : "[" + name + "]";
    if (arg.is_list()) token += "...";
    return token;
}

std::string option_value_token(const Arg& arg) {
    if (!arg.takes_value()) return "";
    std::string token = " <" + arg.value_name() + ">";
    // The dots follow the number of values one option can take; being repeatable is told by a note
    // in described() instead.
    if (arg.max_values() > 1) token += "...";
    return token;
}

std::string option_left_column(const Arg& arg) {
    // Two blanks stand in for a missing letter and two more for the ", ", so long names line up:
    // "-m, --message" and "    --all" both start theirs at the fifth column.
    std::string left = arg.short_letter() ? std::string("-") + *arg.short_letter() : "  ";
    if (!arg.long_name().empty()) {
        left += arg.short_letter() ? ", --" : "  --";
        left += arg.long_name();
    }
    return left + option_value_token(arg);
}

// Appends notes to the help text in a fixed order: default, required, repeatable. With the text
// "Seconds to wait" and the default 30 it gives "Seconds to wait (default: 30)"; with no text the
// first note stands without a leading blank.
std::string described(const Arg& arg) {
    std::string text(arg.help());
    auto add_note = [&](const std::string& note) { text += (text.empty() ? "" : " ") + note; };
    const std::string default_note =
        arg.default_value() ? "(default: " + std::string(*arg.default_value()) + ")" : "";
    // A help text that already names its default would otherwise show it twice.
    if (!default_note.empty() && text.find(default_note) == std::string::npos) add_note(default_note);
    // Positionals skip this note and the next because their token already shows both facts, as in
    // "<ID>" and "[MESSAGE]...".
    if (arg.is_required() && !arg.is_positional()) add_note("(required)");
    if (arg.action() == Action::Append && !arg.is_positional()) add_note("(may be repeated)");
    return text;
}

// Each form is tested by itself, so a command that uses -h for its own argument still lists "
// --help", indented to match the other long names.
std::string help_flag_left_column(const Command& command) {
    const bool short_help = is_help_short(command, 'h');
    const bool long_help = is_help_long(command, "help");
    if (!short_help && !long_help) return "";
    return short_help ? (long_help ? "-h, --help" : "-h") : "    --help";
}

namespace {

std::vector<Row> subcommand_rows(const Command& command) {
    std::vector<Row> rows;
    for (const Command& sub : command.subcommands()) {
        if (sub.is_hidden()) continue;
        std::string left(sub.name());
        for (const Alias& alias : sub.aliases()) {
            if (alias.hidden) continue;
            left += ", ";
            left += alias.name;
        }
        rows.push_back({std::move(left), std::string(sub.about())});
    }
    // Comes after the declared subcommands, and only while the built-in one is in force, so "help"
    // is not listed twice.
    if (has_help_subcommand(command)) rows.push_back({"help", std::string(help_subcommand_about)});
    return rows;
}

std::vector<Row> positional_rows(const Command& command) {
    std::vector<Row> rows;
    for (const Arg& arg : command.args()) {
        if (arg.is_positional()) rows.push_back({positional_token(arg), described(arg)});
    }
    return rows;
}

std::vector<Row> option_rows(const Command& command) {
    std::vector<Row> rows;
    for (const Arg& arg : command.args()) {
        if (!arg.is_positional()) rows.push_back({option_left_column(arg), described(arg)});
    }
    std::string left = help_flag_left_column(command);
    if (!left.empty()) rows.push_back({std::move(left), std::string(help_flag_about)});
    return rows;
}

}  // namespace

std::string usage_line(const Command& command, std::string_view path) {
    return "Usage: " + std::string(path) + usage_arguments(command);
}

// Required options are spelled out before the general "[options]", which is printed even if the
// command declares none. A required --token, a positional ID and optional subcommands give "
// --token <TOKEN> [options] <ID> [subcommand]" when the value name is TOKEN. The leading blank
// lets callers append it straight to a path.
std::string usage_arguments(const Command& command) {
    std::string line;
    for (const Arg& arg : command.args()) {
        if (!arg.is_positional() && arg.is_required())
            line += " " + display_name(arg) + option_value_token(arg);
    }
    line += " [options]";
    for (const Arg& arg : command.args()) {
        if (arg.is_positional()) line += " " + positional_token(arg);
    }
    if (!command.subcommands().empty())
        line += command.is_subcommand_required() ? " <subcommand>" : " [subcommand]";
    return line;
}

// Each section brings its own blank line in front, so the parts need no separators here and an
// absent one leaves no gap.
std::string help_text(const Command& command, std::string_view path) {
    std::string out;
    if (!command.about().empty()) {
        out += command.about();
        out += "\n\n";
    }
    out += usage_line(command, path) + "\n";
    append_section(out, "Subcommands", subcommand_rows(command));
    append_section(out, "Arguments", positional_rows(command));
    append_section(out, "Options", option_rows(command));
    return out;
}

std::string display_name(const Arg& arg) {
    if (arg.is_positional()) return "<" + arg.value_name() + ">";
    if (!arg.long_name().empty()) return "--" + std::string(arg.long_name());
    // An option without a long name must have a letter, as the optional is dereferenced unchecked.
    return std::string("-") + *arg.short_letter();
}

// True only for the exact name "help" that the command has not declared itself; the parameter lets
// a caller pass whatever name was typed.
bool is_help_long(const Command& command, std::string_view long_name) {
    return long_name == "help" && command.find_long(long_name) == nullptr;
}

bool is_help_short(const Command& command, char letter) {
    return letter == 'h' && command.find_short(letter) == nullptr;
}

// A command without subcommands gets no built-in "help" word.
bool has_help_subcommand(const Command& command) {
    return !command.subcommands().empty() && command.find_subcommand("help") == nullptr;
}

// Shows the command under its own name alone; for a nested one, help_text() with the full path
// gives the line as typed.
std::string Command::render_help() const {
    return help_text(*this, name_);
}
std::string Command::render_usage() const {
    return usage_line(*this, name_);
}

}  // namespace arg_parser
