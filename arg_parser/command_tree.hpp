// The one walk of a definition that the generated documents (completion scripts, manual pages,
// the Markdown reference) are written from, so that they cannot disagree about the grammar.
// Internal to the engine; callers use arg_parser/documents.hpp.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "arg_parser/definition.hpp"

namespace arg_parser::tree {

inline constexpr std::size_t no_node = static_cast<std::size_t>(-1);

// An option as accepted at one level: an argument of the command, or the built-in help flag.
struct Option {
    const Arg* arg = nullptr;  // null for the built-in help flag
    std::string long_name;     // without "--"; empty when it has none
    std::optional<char> short_letter;
    bool takes_value = false;
    bool repeatable = false;
    std::string left_column;  // as in the help: "-m, --message <MESSAGE>", without leading blanks
    std::string help;         // as in the help, with its default and notes

    // "--name" when it has a long name, else "-x": the one spelling that identifies it.
    std::string key() const;
};

// A subcommand by every word that reaches it.
struct Child {
    std::string_view word;
    std::size_t node = no_node;
    bool listed = false;  // offered to a person: neither the subcommand nor this alias is hidden
};

// A command as reached through one path of subcommand names from the root.
struct Node {
    const Command* command = nullptr;
    std::vector<std::string_view> path;  // names from the root, the root's own first
    std::string path_text;               // "jay live start"
    std::size_t parent = no_node;
    bool hidden = false;                // the command or one above it is hidden
    std::string usage;                  // the help's usage line, "Usage: ..."
    std::vector<std::size_t> children;  // subcommand nodes in definition order
    std::vector<Child> child_words;     // names and aliases, hidden ones included
    bool help_subcommand = false;
    std::vector<Option> options;  // the command's options in order, then the help flag
    std::vector<const Arg*> positionals;

    // Positional words before the trailing list begins (every later word is its value), or
    // `unbounded` when none is trailing; `slots` is how many positional words fit at all.
    std::size_t trailing_from = unbounded;
    std::size_t slots = 0;

    // "jay-live-start": the manual page's name.
    std::string page_name() const;
};

// Every command of the definition, depth first with a command before its subcommands, the root
// at index 0.
std::vector<Node> walk(const Command& root);

// The nodes whose pages a person reads: neither they nor a command above them hidden.
std::vector<const Node*> listed_nodes(const std::vector<Node>& nodes);

}  // namespace arg_parser::tree
