/*
 * Works out what may be typed at the cursor by replaying the earlier words over the nodes of the
 * command tree. Each word updates a small state: the current command, its positional cursor, the
 * options given and the values an option still awaits. Once all words are read, that state and the
 * partial word decide what is offered. A refused word ends the reading for good, and the answer is
 * then empty.
 */
#include "arg_parser/complete.hpp"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "arg_parser/command_tree.hpp"
#include "arg_parser/help.hpp"
#include "arg_parser/positions.hpp"
#include "text/utf8.hpp"
#include "text/word_shape.hpp"

namespace arg_parser {

namespace {

// Each break or tab becomes one blank and blanks are not merged, so "a\r\nb" gets two blanks
// between the letters.
std::string single_line(std::string_view text) {
    std::string out;
    for (const char c : text) out += (c == '\n' || c == '\t' || c == '\r') ? ' ' : c;
    return out;
}

// The path test comes first, so a path argument is reported as Path whatever its value type.
ValueKind kind_of(const Arg& arg) {
    if (arg.is_path()) return ValueKind::Path;
    if (arg.value_type() == ValueType::U64 || arg.value_type() == ValueType::U32) return ValueKind::Number;
    return ValueKind::Text;
}

// The words before the cursor, read the way the matcher reads them, stopping for good at the
// first one it would refuse.
class Reading {
public:
    // Needs at least the root node. The vector is kept by reference and must outlive the reading;
    // `cursor_` is built from `node_`, so `node_` must stay declared before it.
    explicit Reading(const std::vector<tree::Node>& nodes)
        : nodes_(nodes), node_(&nodes.front()), cursor_(*node_->command) {}

    // The order of the tests is the grammar: help words first, then values an option awaits, then
    // the end of options, and only then the shape of the word.
    void read(std::string_view word) {
        if (dead_) return;
        if (!text::is_valid_utf8(word)) return die();
        if (helping_) return after_help(word);
        // A required value is taken whatever it looks like, even "--" or a word with a leading
        // dash.
        if (values_due_ > 0) {
            --values_due_;
            return;
        }
        if (further_values_ > 0) {
            if (positions::is_further_value(word)) {
                --further_values_;
                return;
            }
            // The first word that is no further value closes the option's list and is then read
            // below as an ordinary word.
            further_values_ = 0;
        }
        if (ended_ || cursor_.trailing_started()) return positional();
        switch (text::classify_word(word)) {
            case text::WordShape::EndOfOptions:
                ended_ = true;
                return;
            case text::WordShape::LongOption: {
                const positions::LongWord option = positions::read_long(command(), word);
                // A help flag lands here as well as an unknown option, so nothing is offered after
                // either.
                if (option.meaning != positions::Meaning::Argument) return die();
                return occurrence(*option.arg, option.value);
            }
            case text::WordShape::ShortGroup:
                // `occurrence` can refuse a letter in the middle of the group, which is why the
                // loop also watches `dead_`.
                for (std::size_t pos = 1; pos < word.size() && !dead_; ++pos) {
                    const positions::ShortLetter letter = positions::read_short_letter(command(), word, pos);
                    if (letter.meaning != positions::Meaning::Argument) return die();
                    if (letter.ends_group) return occurrence(*letter.arg, letter.attached);
                    occurrence(*letter.arg, std::nullopt);
                }
                return;
            case text::WordShape::Plain: {
                const positions::PlainWord plain = positions::read_plain(command(), word);
                // A subcommand wins over the built-in help word, and both win over a positional
                // value.
                if (plain.subcommand) return descend(*plain.subcommand);
                if (plain.help_subcommand) {
                    helping_ = true;
                    return;
                }
                return positional();
            }
        }
    }

    // Tests the state in the same order as `read`, but changes nothing: the partial word is never
    // counted as given.
    Completion at_cursor(std::string_view partial) const {
        Completion out;
        if (dead_) return out;
        if (helping_) {
            subcommands(partial, out);
            return out;
        }
        // While a value is required, only that value is offered. When it is merely possible, a
        // partial word starting with "-" falls through, so that option spellings can be offered.
        if (values_due_ > 0 ||
            (further_values_ > 0 && positions::is_further_value(partial) && !partial.starts_with('-'))) {
            value_of(*pending_, out);
            return out;
        }
        if (ended_ || cursor_.trailing_started()) {
            if (const Arg* arg = cursor_.current()) value_of(*arg, out);
            return out;
        }
        // With "--name=" typed, the cursor is inside the value. Its kind is reported only if the
        // option takes one and may still be given.
        if (partial.starts_with("--") && partial.find('=') != std::string_view::npos) {
            const positions::LongWord option = positions::read_long(command(), partial);
            if (option.meaning == positions::Meaning::Argument && option.arg->takes_value() &&
                !refused_again(*option.arg))
                value_of(*option.arg, out);
            return out;
        }
        if (partial.starts_with('-')) {
            options(partial, out);
            return out;
        }
        // A plain word may be a subcommand, "help" or a positional value, so all three are
        // gathered. An empty partial word matches every listed name.
        subcommands(partial, out);
        if (node_->help_subcommand && std::string_view("help").starts_with(partial)) {
            out.candidates.push_back({"help", std::string(help_subcommand_about)});
        }
        if (const Arg* arg = cursor_.current()) value_of(*arg, out);
        return out;
    }

private:
    const Command& command() const { return *node_->command; }

    void die() { dead_ = true; }

    // Only `node_` moves here. `cursor_` and `given_` keep their old state, which does no harm
    // because `helping_` is never cleared and later steps then use the node alone.
    void after_help(std::string_view word) {
        const positions::HelpWord read = positions::read_after_help(command(), word);
        if (read.again) return;
        if (!read.subcommand) return die();
        node_ = &node_of(*read.subcommand);
    }

    // Positional slots and given options are counted per command, so both start afresh at the
    // subcommand.
    void descend(const Command& sub) {
        node_ = &node_of(sub);
        cursor_ = positions::PositionalCursor(sub);
        given_.clear();
    }

    // Commands are matched by address, so `command` must be the very object the nodes were built
    // from, not a copy.
    const tree::Node& node_of(const Command& command) const {
        for (const std::size_t child : node_->children) {
            if (nodes_[child].command == &command) return nodes_[child];
        }
        return *node_;  // not reached: a subcommand is a child of its command
    }

    void positional() {
        if (!cursor_.current()) return die();
        cursor_.take();
    }

    // Compares the argument's address, so "-m" followed by "--message" counts as the same option
    // given twice.
    bool refused_again(const Arg& arg) const {
        return !positions::may_repeat(arg) && std::find(given_.begin(), given_.end(), &arg) != given_.end();
    }

    // With a minimum of 2 and a maximum of 3, an attached value leaves 1 due and 1 further;
    // without one, 2 are due and 1 is further. The counts are unsigned, so the maximum must not be
    // below `after`.
    void occurrence(const Arg& arg, std::optional<std::string_view> attached) {
        if (refused_again(arg)) return die();
        given_.push_back(&arg);
        if (!arg.takes_value()) {
            if (attached) die();
            return;
        }
        const std::size_t taken = attached ? 1 : 0;
        // Set together with the two counters, since `at_cursor` dereferences it whenever one of
        // them is above zero.
        pending_ = &arg;
        values_due_ = arg.min_values() > taken ? arg.min_values() - taken : 0;
        const std::size_t after = std::max(taken, arg.min_values());
        further_values_ = arg.max_values() == unbounded ? unbounded : arg.max_values() - after;
    }

    static void value_of(const Arg& arg, Completion& out) {
        out.value = kind_of(arg);
        out.value_name = arg.value_name();
    }

    // Names and aliases are separate candidates that share the subcommand's description.
    void subcommands(std::string_view partial, Completion& out) const {
        for (const tree::Child& child : node_->child_words) {
            if (child.listed && child.word.starts_with(partial)) {
                out.candidates.push_back(
                    {std::string(child.word), single_line(nodes_[child.node].command->about())});
            }
        }
    }

    // Spellings come short before long. The help flag has no `arg`, so it skips the repetition
    // test and stays on offer; a partial "--" leaves just the long spellings.
    void options(std::string_view partial, Completion& out) const {
        for (const tree::Option& option : node_->options) {
            if (option.arg && refused_again(*option.arg)) continue;
            std::vector<std::string> spellings;
            if (option.short_letter) spellings.push_back(std::string("-") + *option.short_letter);
            if (!option.long_name.empty()) spellings.push_back("--" + option.long_name);
            for (std::string& spelling : spellings) {
                if (spelling.starts_with(partial))
                    out.candidates.push_back({std::move(spelling), single_line(option.help)});
            }
        }
    }

    const std::vector<tree::Node>& nodes_;
    const tree::Node* node_;
    positions::PositionalCursor cursor_;
    // Options seen since the current command was entered.
    std::vector<const Arg*> given_;
    const Arg* pending_ = nullptr;    // the option whose values are being read
    std::size_t values_due_ = 0;      // of its values still required
    std::size_t further_values_ = 0;  // of its values it may still take
    bool ended_ = false;
    bool helping_ = false;
    bool dead_ = false;
};

}  // namespace

// `nodes` has to be declared before `reading`, which refers to it. The result holds its own
// strings, so it does not depend on the nodes afterwards.
Completion complete(const Command& root, std::span<const std::string> words, std::string_view partial) {
    const std::vector<tree::Node> nodes = tree::walk(root);
    Reading reading(nodes);
    for (const std::string& word : words) reading.read(word);
    return reading.at_cursor(partial);
}

}  // namespace arg_parser
