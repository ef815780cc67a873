/*
 * Finds likely intended names for an unknown word by edit distance or by prefix. The two
 * collectors read a command definition and gather the subcommand words or the long option names it
 * offers; a list of that kind is what near_names filters, keeping its order. The results are
 * views, so the texts behind them must outlive the returned vectors.
 */
#include "arg_parser/suggest.hpp"

#include <algorithm>
#include <cstddef>

#include "arg_parser/help.hpp"

namespace arg_parser::suggest {

namespace {

// Edits from one to the other: insertions, deletions, substitutions and swaps of neighbours.
// `rows` is room reused from one name to the next.
std::size_t distance(std::string_view a, std::string_view b, std::vector<std::size_t>& rows) {
    // Row and column 0 stand for an empty prefix, hence one column more than b has characters.
    const std::size_t columns = b.size() + 1;
    rows.assign(3 * columns, 0);
    std::size_t* before = rows.data();
    std::size_t* previous = before + columns;
    std::size_t* current = previous + columns;
    // Turning an empty prefix of a into j characters of b takes j insertions.
    for (std::size_t j = 0; j < columns; ++j) previous[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        current[0] = i;
        for (std::size_t j = 1; j < columns; ++j) {
            const std::size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            current[j] = std::min({previous[j] + 1, current[j - 1] + 1, previous[j - 1] + cost});
            // A swap looks two rows back, so it needs i > 1; before holds no real row until then.
            // For "lsit" against "list", i = 3 and j = 3 give before[1] + 1 = 1, where
            // substitutions alone would cost 2.
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1]) {
                current[j] = std::min(current[j], before[j - 2] + 1);
            }
        }
        // The two swaps rotate the rows: the finished one becomes previous, and the oldest is
        // overwritten next.
        std::swap(before, previous);
        std::swap(previous, current);
    }
    // After the rotation the last finished row is previous; with an empty a it is still the first
    // row, giving b.size().
    return previous[b.size()];
}

// One edit for a name of up to four characters, two up to eight, three beyond: a short name
// is near almost anything otherwise.
std::size_t allowed_edits(std::string_view name) {
    if (name.size() <= 4) return 1;
    if (name.size() <= 8) return 2;
    return 3;
}

}  // namespace

std::vector<std::string_view> near_names(std::string_view typed, const std::vector<std::string_view>& names) {
    std::vector<std::string_view> near;
    std::vector<std::size_t> rows;
    for (const std::string_view name : names) {
        // An exact match is no suggestion, and a name listed twice is offered once.
        if (name == typed || std::find(near.begin(), near.end(), name) != near.end()) continue;
        // "mes" is four edits from "message", which allows two, so only the prefix rule finds it.
        const bool prefix = typed.size() >= 3 && name.starts_with(typed);
        if (prefix || distance(typed, name, rows) <= allowed_edits(name)) near.push_back(name);
    }
    return near;
}

std::vector<std::string_view> listed_subcommand_words(const Command& command) {
    std::vector<std::string_view> words;
    for (const Command& sub : command.subcommands()) {
        // Skipping here drops the aliases of a hidden subcommand too, even those not hidden
        // themselves.
        if (sub.is_hidden()) continue;
        words.push_back(sub.name());
        for (const Alias& alias : sub.aliases()) {
            if (!alias.hidden) words.push_back(alias.name);
        }
    }
    if (has_help_subcommand(command)) words.push_back("help");
    return words;
}

std::vector<std::string_view> long_names(const Command& command) {
    std::vector<std::string_view> names;
    for (const Arg& arg : command.args()) {
        // An option with only a short name has an empty long name and would add an empty
        // candidate.
        if (!arg.is_positional() && !arg.long_name().empty()) names.push_back(arg.long_name());
    }
    if (is_help_long(command, "help")) names.emplace_back("help");
    return names;
}

}  // namespace arg_parser::suggest
