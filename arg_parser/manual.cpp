// Manual pages in roff man(7), one per command path that a person may see.
#include <string>
#include <string_view>
#include <vector>

#include "arg_parser/command_tree.hpp"
#include "arg_parser/documents.hpp"
#include "arg_parser/help.hpp"

namespace arg_parser {

namespace {

using tree::Node;

// A line break or another control character: roff would end the line at one (the next could
// be a request such as ".so FILE") or warn of the others. Each is a blank on the page.
bool is_control(char c) {
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
}

// Text as roff reads it literally: a backslash printed, every "-" a minus sign so that option
// names can be copied from the page, and no line taken for a request.
std::string roff(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '\\') {
            out += "\\e";
        } else if (c == '-') {
            out += "\\-";
        } else if (is_control(c)) {
            out += ' ';
        } else {
            out += c;
        }
    }
    if (!out.empty() && (out.front() == '.' || out.front() == '\'')) out.insert(0, "\\&");
    return out;
}

// A description as a sentence of its own, so that the "See ..." after it reads as the next one.
std::string sentence(std::string_view text) {
    std::string out(text);
    if (!out.empty() && out.back() != '.' && out.back() != '!' && out.back() != '?') out += '.';
    return out;
}

// The statuses the engine decides: help shown is 0, a refused command line 2.
constexpr std::string_view exit_status =
    ".SH EXIT STATUS\n"
    ".TP\n\\fB0\\fR\nSuccess, or help was shown.\n"
    ".TP\n\\fB2\\fR\nThe command line was refused; a message on standard error says why.\n";

std::string upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    return out;
}

// A quoted macro argument, on the macro's line whatever `text` holds; roff has no escape for a
// double quote inside one but \(dq.
std::string macro_argument(std::string_view text) {
    std::string out = "\"";
    for (const char c : text) {
        if (c == '"') {
            out += "\\(dq";
        } else if (c == '\\') {
            out += "\\e";
        } else if (is_control(c)) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out + "\"";
}

std::string range_note(const Arg& arg) {
    switch (arg.value_type()) {
        case ValueType::U64:
            return "Values: a whole number from 0 to 18446744073709551615.";
        case ValueType::U32:
            return "Values: a whole number from 0 to 4294967295.";
        case ValueType::Text:
        case ValueType::Bool:
            break;
    }
    return "";
}

void tagged_paragraph(std::string& out, std::string_view term, std::string_view body,
                      std::string_view note = {}) {
    out += ".TP\n\\fB" + roff(term) + "\\fR\n";
    if (!body.empty()) out += roff(body) + "\n";
    if (!body.empty() && !note.empty()) out += ".br\n";
    if (!note.empty()) out += roff(note) + "\n";
    if (body.empty() && note.empty()) out += "\\&\n";
}

std::string listed_names(const Command& command) {
    std::string names(command.name());
    for (const Alias& alias : command.aliases()) {
        if (!alias.hidden) names += ", " + std::string(alias.name);
    }
    return names;
}

std::string page(const Node& node, const std::vector<Node>& nodes, const ManualDetails& details) {
    const Command& command = *node.command;
    const std::string name = node.page_name();
    std::string out;
    out += ".TH " + roff(upper(name)) + " 1 " + macro_argument(details.date) + " " +
           macro_argument(details.source) + " " + macro_argument("User Commands") + "\n";
    out += ".SH NAME\n" + roff(name) + " \\- " +
           roff(command.about().empty() ? node.path_text : command.about()) + "\n";

    // The usage line of the help, the path in bold.
    out += ".SH SYNOPSIS\n.nf\n\\fB" + roff(node.path_text) + "\\fR" + roff(usage_arguments(command)) +
           "\n.fi\n";

    out += ".SH DESCRIPTION\n" + roff(command.about().empty() ? node.path_text : command.about()) + "\n";
    std::string aliases;
    for (const Alias& alias : command.aliases()) {
        if (!alias.hidden) aliases += (aliases.empty() ? "" : ", ") + std::string(alias.name);
    }
    if (!aliases.empty()) out += ".PP\nAlso called: " + roff(aliases) + ".\n";

    if (!node.positionals.empty()) {
        out += ".SH ARGUMENTS\n";
        for (const Arg* arg : node.positionals) {
            tagged_paragraph(out, positional_token(*arg), described(*arg), range_note(*arg));
        }
    }
    if (!node.options.empty()) {
        out += ".SH OPTIONS\n";
        for (const tree::Option& option : node.options) {
            tagged_paragraph(out, option.left_column, option.help, option.arg ? range_note(*option.arg) : "");
        }
    }

    std::vector<const Node*> see_also;
    if (node.parent != tree::no_node) see_also.push_back(&nodes[node.parent]);
    if (!node.children.empty()) {
        out += ".SH SUBCOMMANDS\n";
        for (const std::size_t child : node.children) {
            const Node& sub = nodes[child];
            if (sub.hidden) continue;
            tagged_paragraph(out, listed_names(*sub.command), sentence(sub.command->about()));
            out += "See\n.BR " + roff(sub.page_name()) + " (1).\n";
            see_also.push_back(&sub);
        }
        if (node.help_subcommand) tagged_paragraph(out, "help", help_subcommand_about);
    }
    out += exit_status;
    if (!see_also.empty()) {
        out += ".SH SEE ALSO\n";
        for (std::size_t i = 0; i < see_also.size(); ++i) {
            out += ".BR " + roff(see_also[i]->page_name()) + " (1)" + (i + 1 < see_also.size() ? "," : "") +
                   "\n";
        }
    }
    return out;
}

}  // namespace

std::vector<Document> manual_pages(const Command& root, const ManualDetails& details) {
    const std::vector<Node> nodes = tree::walk(root);
    std::vector<Document> pages;
    for (const Node* node : tree::listed_nodes(nodes)) {
        pages.push_back({node->page_name() + ".1", page(*node, nodes, details)});
    }
    return pages;
}

}  // namespace arg_parser
