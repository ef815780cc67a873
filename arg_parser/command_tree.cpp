/*
 * Flattens a command definition into a vector of nodes, each parent ahead of its subcommands. The
 * walk copies path and hidden state down from the parent's node, so that node has to be stored
 * before its children are visited. Nodes name each other by index, but point into the definition
 * for commands, arguments and words, so the definition must outlive them.
 */
#include "arg_parser/command_tree.hpp"

#include "arg_parser/help.hpp"
#include "arg_parser/positions.hpp"

namespace arg_parser::tree {

namespace {

// Text that is empty or all blanks comes out empty: the search then gives npos, and erasing that
// many characters clears the string.
std::string trimmed_left(std::string text) {
    text.erase(0, text.find_first_not_of(' '));
    return text;
}

Option option_of(const Arg& arg) {
    Option option;
    option.arg = &arg;
    option.long_name = std::string(arg.long_name());
    option.short_letter = arg.short_letter();
    option.takes_value = arg.takes_value();
    option.repeatable = positions::may_repeat(arg);
    option.left_column = trimmed_left(option_left_column(arg));
    option.help = described(arg);
    return option;
}

// An empty left column means the command has no built-in help flag. The long and short spellings
// are tested separately, so the option may carry just one of them; `arg` stays null.
std::optional<Option> help_flag_of(const Command& command) {
    std::string left = help_flag_left_column(command);
    if (left.empty()) return std::nullopt;
    Option option;
    if (is_help_long(command, "help")) option.long_name = "help";
    if (is_help_short(command, 'h')) option.short_letter = 'h';
    option.left_column = trimmed_left(std::move(left));
    option.help = std::string(help_flag_about);
    return option;
}

void fill_positionals(Node& node) {
    for (const Arg& arg : node.command->args()) {
        if (arg.is_positional()) node.positionals.push_back(&arg);
    }
    const positions::PositionalLayout layout = positions::positional_layout(*node.command);
    node.trailing_from = layout.trailing_from;
    node.slots = layout.slots;
}

void visit(std::vector<Node>& nodes, const Command& command, std::size_t parent) {
    // An index rather than a reference, because the recursion below appends to `nodes` and may
    // move its elements.
    const std::size_t index = nodes.size();
    Node node;
    node.command = &command;
    node.parent = parent;
    if (parent != no_node) {
        node.path = nodes[parent].path;
        node.hidden = nodes[parent].hidden;
    }
    node.path.push_back(command.name());
    // Hidden passes downwards: a visible command under a hidden one is marked hidden too.
    node.hidden = node.hidden || command.is_hidden();
    for (const std::string_view name : node.path) {
        if (!node.path_text.empty()) node.path_text += ' ';
        node.path_text += name;
    }
    node.usage = usage_line(command, node.path_text);
    node.help_subcommand = has_help_subcommand(command);
    for (const Arg& arg : command.args()) {
        if (!arg.is_positional()) node.options.push_back(option_of(arg));
    }
    if (std::optional<Option> help = help_flag_of(command)) node.options.push_back(std::move(*help));
    fill_positionals(node);
    nodes.push_back(std::move(node));

    for (const Command& sub : command.subcommands()) {
        // The next visit stores its own node before going deeper, so the current size is the index
        // the child will get.
        const std::size_t child = nodes.size();
        nodes[index].children.push_back(child);
        nodes[index].child_words.push_back({sub.name(), child, !sub.is_hidden()});
        for (const Alias& alias : sub.aliases()) {
            // An alias is listed only if both it and its subcommand are visible; unlisted words
            // are still recorded, so they can be followed when read.
            nodes[index].child_words.push_back({alias.name, child, !sub.is_hidden() && !alias.hidden});
        }
        visit(nodes, sub, index);
    }
}

}  // namespace

std::string Option::key() const {
    if (!long_name.empty()) return "--" + long_name;
    return std::string("-") + short_letter.value_or('?');
}

std::string Node::page_name() const {
    std::string name;
    for (const std::string_view word : path) {
        if (!name.empty()) name += '-';
        name += word;
    }
    return name;
}

std::vector<Node> walk(const Command& root) {
    std::vector<Node> nodes;
    visit(nodes, root, no_node);
    return nodes;
}

// The pointers lead into `nodes`, which must stay alive and unchanged while the result is used.
std::vector<const Node*> listed_nodes(const std::vector<Node>& nodes) {
    std::vector<const Node*> listed;
    for (const Node& node : nodes) {
        if (!node.hidden) listed.push_back(&node);
    }
    return listed;
}

}  // namespace arg_parser::tree
