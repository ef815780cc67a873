// The Markdown reference: the whole command line on one page, for reading and for review.
#include <string>
#include <string_view>
#include <vector>

#include "arg_parser/command_tree.hpp"
#include "arg_parser/documents.hpp"
#include "arg_parser/help.hpp"

namespace arg_parser {

namespace {

using tree::Node;

// Text for a table cell: no column break, no line break, no HTML tag.
std::string cell(std::string_view text) {
    std::string out;
    for (const char c : text) {
        if (c == '|') {
            out += "\\|";
        } else if (c == '<') {
            out += "&lt;";
        } else if (c == '\n') {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::string code(std::string_view text) {
    return "`" + std::string(text) + "`";
}

// GitHub's anchor of a heading that is one code span: lower case, blanks as hyphens.
std::string anchor(std::string_view path_text) {
    std::string out;
    for (const char c : path_text) {
        if (c == ' ') {
            out += '-';
        } else if (c >= 'A' && c <= 'Z') {
            out += static_cast<char>(c - 'A' + 'a');
        } else {
            out += c;
        }
    }
    return out;
}

void table(std::string& out, std::string_view first,
           const std::vector<std::pair<std::string, std::string>>& rows) {
    if (rows.empty()) return;
    out += "\n| " + std::string(first) + " | Description |\n|---|---|\n";
    for (const auto& [left, right] : rows) out += "| " + left + " | " + cell(right) + " |\n";
}

void section(std::string& out, const Node& node, const std::vector<Node>& nodes) {
    const Command& command = *node.command;
    out += "\n## " + code(node.path_text) + "\n\n";
    if (node.hidden) out += "*Hidden: accepted, but listed neither in the help nor in completions.*\n\n";
    if (!command.about().empty()) out += cell(command.about()) + "\n\n";
    out += "```text\n" + node.usage + "\n```\n";

    std::string aliases;
    for (const Alias& alias : command.aliases()) {
        aliases += (aliases.empty() ? "" : ", ") + code(alias.name) + (alias.hidden ? " (hidden)" : "");
    }
    if (!aliases.empty()) out += "\nAliases: " + aliases + "\n";

    std::vector<std::pair<std::string, std::string>> rows;
    for (const std::size_t child : node.children) {
        const Node& sub = nodes[child];
        const std::string hidden = sub.command->is_hidden() ? " (hidden)" : "";
        rows.push_back({"[" + code(sub.command->name()) + "](#" + anchor(sub.path_text) + ")" + hidden,
                        std::string(sub.command->about())});
    }
    if (node.help_subcommand) rows.push_back({code("help"), std::string(help_subcommand_about)});
    table(out, "Subcommand", rows);

    rows.clear();
    for (const Arg* arg : node.positionals) rows.push_back({code(positional_token(*arg)), described(*arg)});
    table(out, "Argument", rows);

    rows.clear();
    for (const tree::Option& option : node.options) rows.push_back({code(option.left_column), option.help});
    table(out, "Option", rows);
}

}  // namespace

std::string markdown_reference(const Command& root, std::string_view rewritten_by) {
    const std::vector<Node> nodes = tree::walk(root);
    std::string out = "# The " + code(root.name()) + " command line\n\n";
    out += "Written from the command-line definition by `" + std::string(rewritten_by) +
           "`: do not edit it by hand.\n";
    out += "One section per command path, in the order of the definition.\n";
    // The refusal's near-name line is the engine's wording, so the reference says when it comes.
    out +=
        "An unknown subcommand or long option close to a name listed here is refused with a second "
        "line naming the near names, `did you mean \"NAME\"?`; hidden commands and aliases "
        "are never named.\n";
    for (const Node& node : nodes) section(out, node, nodes);
    return out;
}

}  // namespace arg_parser
