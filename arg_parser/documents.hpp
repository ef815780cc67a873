// Documents written from a definition: completion scripts for bash, zsh and fish, manual pages
// in roff man(7), and a Markdown reference. All come from one walk of the definition, and the
// usage lines are the help's own, so they read exactly as `PROGRAM ... --help` does.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "arg_parser/definition.hpp"

namespace arg_parser {

// Static scripts: nothing but the shell runs while completing, and nothing of the line is run or
// expanded. Each reads the words before the cursor as complete() does (arg_parser/complete.hpp)
// and offers what it offers: subcommand names and listed aliases, option names where the command
// accepts them (the built-in help included) and only when the word begins with "-", file names
// only where a path is due (zsh names any other value due), the subcommands of the level after
// "help", and nothing after a word the parse would refuse. zsh and fish show descriptions.
std::string bash_completion(const Command& root);
std::string zsh_completion(const Command& root);
std::string fish_completion(const Command& root);

struct Document {
    std::string name;  // a file name, e.g. "jay-live-start.1"
    std::string text;
};

struct ManualDetails {
    std::string date;    // shown in the page footer, e.g. "2026-12-16"
    std::string source;  // the package the pages belong to, e.g. "jay"
};

// The root's page and one per subcommand path that is not hidden.
std::vector<Document> manual_pages(const Command& root, const ManualDetails& details);

// One section per subcommand path, hidden ones included and marked, so a change to any part of
// the command line shows in a review. `rewritten_by` is the command that writes it afresh.
std::string markdown_reference(const Command& root, std::string_view rewritten_by);

}  // namespace arg_parser
