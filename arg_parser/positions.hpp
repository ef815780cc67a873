// What a word means where it stands among a command's words: the rules that the matcher, the
// tree walk behind the generated documents and the completer all read a command line by, so
// that none of them keeps a copy of its own. Internal to the engine.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "arg_parser/definition.hpp"

namespace arg_parser::positions {

// Where the plain words of one command land: each positional in order takes up to its most
// values; a trailing one takes every word after its first, whatever the word looks like.
class PositionalCursor {
public:
    explicit PositionalCursor(const Command& command);

    // The positional the next plain word lands in; null when every one is full.
    const Arg* current() const;
    bool at_first_value() const { return filled_ == 0; }
    // The word was taken by current().
    void take();
    // A trailing list has begun: no later word is an option, "--" or a subcommand.
    bool trailing_started() const { return trailing_; }

private:
    std::vector<const Arg*> positionals_;
    std::size_t current_ = 0;
    std::size_t filled_ = 0;
    bool trailing_ = false;
};

struct PositionalLayout {
    // Plain words before the trailing list begins (every later one is its value); `unbounded`
    // when no positional is trailing.
    std::size_t trailing_from = unbounded;
    // How many plain words fit at all; `unbounded` for any number.
    std::size_t slots = 0;
};
PositionalLayout positional_layout(const Command& command);

// A second occurrence of anything else is refused: it would silently replace the first.
inline bool may_repeat(const Arg& arg) {
    return arg.action() == Action::Append;
}

// An option's optional further values stop at the first word that is not a plain value.
bool is_further_value(std::string_view word);

enum class Meaning { Help, Unknown, Argument };

// "--name" or "--name=value".
struct LongWord {
    Meaning meaning = Meaning::Unknown;
    const Arg* arg = nullptr;
    std::string_view name;                  // without the "--"
    std::optional<std::string_view> value;  // after the first "="
};
LongWord read_long(const Command& command, std::string_view word);

// The letter at `pos` of a short group: "-a", "-ab" (flags together), "-mv", "-m=v".
struct ShortLetter {
    Meaning meaning = Meaning::Unknown;
    const Arg* arg = nullptr;
    std::optional<std::string_view> attached;  // the value given in the word itself
    bool ends_group = false;                   // no later letter of the word is read
};
ShortLetter read_short_letter(const Command& command, std::string_view word, std::size_t pos);

// A plain word where options are still read: a subcommand, the help subcommand, or a value.
struct PlainWord {
    const Command* subcommand = nullptr;
    bool help_subcommand = false;
};
PlainWord read_plain(const Command& command, std::string_view word);

// After "help": a word leading to a subcommand of `command`, another "help", or nothing known.
struct HelpWord {
    const Command* subcommand = nullptr;
    bool again = false;  // "help" once more: stays where it is
};
HelpWord read_after_help(const Command& command, std::string_view word);

}  // namespace arg_parser::positions
