// The grammar as data, and what its help shows. Help wording is the engine's; these tests look
// only at which names appear, and in what order.
#include <gtest/gtest.h>

#include <algorithm>
#include <span>
#include <sstream>

#include "command_line/extraction.hpp"
#include "command_line/grammar.hpp"

namespace command_line {
namespace {

using arg_parser::Command;

// Checks the command definitions in two ways: through the help text a user would see, and by
// walking the tree that `build_root_command` returns. The help tests run a command line through
// `help_for`, then look at the first word of each line or search for fixed phrases. The tree test
// compares names, hidden flags, aliases and argument groups with expected tables. Both rely on
// `top_level`, whose order must equal the grammar's, because the tree test pairs entries by index
// and the help test compares the visible ones in sequence.
std::string help_for(std::vector<std::string> words) {
    // The parser takes the first word as the program name, so one is put in front and callers pass
    // only what follows it.
    words.insert(words.begin(), "jay");
    const Extracted<Cli> outcome = parse_command_line(words);
    const auto* error = std::get_if<arg_parser::Error>(&outcome);
    // Help arrives as an error value, whether it was asked for or shown because nothing was given.
    // A successful parse or an ordinary error yields a placeholder that contains none of the
    // expected names or phrases.
    if (!error || !error->is_help()) return "(no help)";
    return error->render_for_person();
}

// A listing puts each entry at the start of its own line; about texts may name commands too.
std::vector<std::string> first_words_of_lines(const std::string& text) {
    std::istringstream lines(text);
    std::vector<std::string> words;
    for (std::string line; std::getline(lines, line);) {
        // A blank line still adds an entry: the extraction fails and leaves the new string empty,
        // which matches no subcommand name.
        std::istringstream(line) >> words.emplace_back();
    }
    return words;
}

// Counts plain substrings, not whole words, so a longer word containing `piece` counts as well.
std::size_t occurrences(const std::string& text, std::string_view piece) {
    std::size_t count = 0;
    // Moves on by one character after each hit, so overlapping hits are counted too: "aa" occurs
    // twice in "aaa".
    for (auto at = text.find(piece); at != std::string::npos; at = text.find(piece, at + 1)) ++count;
    return count;
}

struct Subcommand {
    std::string name;
    bool hidden;
};

// Positions matter: `groups` in the tree test runs parallel to this table, and indexes 2, 3 and 15
// are used there for `send`, `ring` and `live`. An entry added or moved here needs the same change
// there.
const Subcommand top_level[] = {
    {"setup", false},
    {"poll", false},
    {"send", false},
    {"ring", false},
    {"list", false},
    {"whoami", false},
    {"stop", false},
    {"cleanup-session", false},
    {"gsd-setup", false},
    {"reboot", false},
    {"signoff", true},
    {"stash", true},
    {"reply", true},
    {"session-resume", false},
    {"plugin-session-start", false},
    {"live", false},
    {"hook-subagent-start", true},
    {"hook-subagent-stop", true},
    {"list-working", false},
    {"_psyche-wrapper", true},
    {"_spine-wrapper", true},
    {"_touch-wrapper", true},
    {"hook-check", true},
    {"hook-idle", true},
    {"hook-prompt", true},
    {"doctor", false},
    {"_echo-commune", true},
};

TEST(Grammar, RootHelpListsTheVisibleSubcommandsInOrderAndNoAlias) {
    // No words, `--help` and `help` must all lead to the same listing. The first element spells
    // out its type so that the two braced ones after it can be converted to it.
    for (const auto& words : {std::vector<std::string>{}, {"--help"}, {"help"}}) {
        SCOPED_TRACE(testing::PrintToString(words));
        const std::string help = help_for(words);
        const std::vector<std::string> shown = first_words_of_lines(help);
        std::vector<std::string> listed;  // our subcommand names, in the order the help shows them
        for (const auto& word : shown) {
            const bool ours = std::ranges::any_of(top_level, [&](const auto& s) { return s.name == word; });
            // Skips words that are not subcommand names, such as headings, and keeps only the
            // first appearance of each name, so a later line that happens to start with one does
            // not disturb the order.
            if (ours && std::ranges::find(listed, word) == listed.end()) listed.push_back(word);
        }
        std::vector<std::string> visible;
        for (const auto& s : top_level) {
            if (!s.hidden) visible.push_back(s.name);
        }
        // Fails on a missing name, a wrong order and a hidden command that shows up, since
        // `listed` is filtered by all names and not just the visible ones.
        EXPECT_EQ(listed, visible);
        EXPECT_EQ(help.find("deliver"), std::string::npos);
        EXPECT_EQ(occurrences(help, "ask"), 1u);  // only in the about text of `ring`: "(alias: ask)"
    }
}

// Hiding affects only the listing. The cases also cover three ways of asking: `--help` after the
// command, `help` before it, and `-h` on a nested command.
TEST(Grammar, HiddenSubcommandsStillAnswerTheirOwnHelp) {
    const std::string signoff = help_for({"signoff", "--help"});
    EXPECT_NE(signoff.find("Deprecated: use `live signoff` instead"), std::string::npos) << signoff;
    // The value name of the `has_psyche` argument, which the help shows in upper case.
    EXPECT_NE(signoff.find("HAS_PSYCHE"), std::string::npos) << signoff;
    const std::string wrapper = help_for({"help", "_psyche-wrapper"});
    EXPECT_NE(wrapper.find("Hidden: Psyche wrapper loop (spawned by live start)"), std::string::npos)
        << wrapper;
    const std::string live_signoff = help_for({"live", "signoff", "-h"});
    EXPECT_NE(live_signoff.find("Optional final commune message bundled with signoff"), std::string::npos)
        << live_signoff;
}

// The definition's lists as vectors, which print when an expectation fails.
template <class T>
std::vector<T> as_vector(std::span<const T> items) {
    return {items.begin(), items.end()};
}

std::string upper(std::string id) {
    // The lambda takes `unsigned char` because `std::toupper` is undefined for negative values.
    std::ranges::transform(id, id.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return id;
}

// Every argument carries the id in upper case as value name, and every subcommand with
// arguments one unconstrained group listing all of them; subcommands without have none.
void expect_argument_conventions(const Command& command, const std::string& group_name) {
    SCOPED_TRACE(command.name());
    std::vector<std::string_view> ids;
    for (const auto& arg : command.args()) {
        EXPECT_EQ(arg.value_name(), upper(std::string(arg.id())));
        ids.push_back(arg.id());
    }
    // Without arguments there must be no group at all, and `group_name` is ignored. Entries such
    // as "Whoami" in the caller's table only keep the positions aligned.
    if (ids.empty()) {
        EXPECT_TRUE(command.groups().empty());
        return;
    }
    // Guards the `front()` call below. A failed assertion leaves this helper only, so the caller
    // goes on to the next subcommand.
    ASSERT_EQ(command.groups().size(), 1u);
    const auto& group = command.groups().front();
    EXPECT_EQ(group.name(), group_name);
    // Compares order as well as content: the group lists the ids exactly as the arguments are
    // defined.
    EXPECT_EQ(as_vector(group.members()), ids);
    EXPECT_TRUE(group.allows_multiple());
    EXPECT_FALSE(group.is_required());
}

TEST(Grammar, SubcommandsInVariantOrderWithTheirGroups) {
    const Command root = build_root_command();
    EXPECT_EQ(root.name(), "jay");
    EXPECT_EQ(root.about(), "Carrier jay messaging for Claude Code");
    EXPECT_TRUE(root.is_help_when_empty());
    // The root accepts a line without a subcommand, which fits `Cli` having an optional command;
    // `live` below demands one.
    EXPECT_FALSE(root.is_subcommand_required());
    ASSERT_EQ(root.groups().size(), 1u);
    EXPECT_EQ(root.groups().front().name(), "Cli");
    EXPECT_TRUE(root.groups().front().members().empty());

    // Expected group names, one for each `top_level` entry in the same order. They are the variant
    // names, so `_psyche-wrapper` stands beside "PsycheWrapper".
    const char* groups[] = {"Setup",
                            "Poll",
                            "Send",
                            "Ring",
                            "List",
                            "Whoami",
                            "Stop",
                            "CleanupSession",
                            "GsdSetup",
                            "Reboot",
                            "Signoff",
                            "Stash",
                            "Reply",
                            "SessionResume",
                            "PluginSessionStart",
                            "Live",
                            "HookSubagentStart",
                            "HookSubagentStop",
                            "ListWorking",
                            "PsycheWrapper",
                            "SpineWrapper",
                            "TouchWrapper",
                            "HookCheck",
                            "HookIdle",
                            "HookPrompt",
                            "Doctor",
                            "EchoCommune"};
    // Must stop the test on a mismatch, because the loop indexes the subcommands by position in
    // `top_level`.
    ASSERT_EQ(root.subcommands().size(), std::size(top_level));
    for (std::size_t i = 0; i < std::size(top_level); ++i) {
        const Command& sub = root.subcommands()[i];
        EXPECT_EQ(sub.name(), top_level[i].name);
        EXPECT_EQ(sub.is_hidden(), top_level[i].hidden) << sub.name();
        // `live` would fail the shared check: it has no arguments of its own yet does have a
        // group, an empty one, which is examined separately below.
        if (sub.name() != "live") expect_argument_conventions(sub, groups[i]);
    }
    // Takes a position in `top_level`; 2 is `send` and 3 is `ring`.
    const auto aliases_of = [&](std::size_t i) { return as_vector(root.subcommands()[i].aliases()); };
    EXPECT_EQ(aliases_of(2), (std::vector<arg_parser::Alias>{{"deliver", true}}));
    EXPECT_EQ(aliases_of(3), (std::vector<arg_parser::Alias>{{"ask", true}}));

    const Command& live = root.subcommands()[15];
    EXPECT_TRUE(live.is_help_when_empty());
    EXPECT_TRUE(live.is_subcommand_required());
    ASSERT_EQ(live.groups().size(), 1u);
    EXPECT_EQ(live.groups().front().name(), "Live");
    EXPECT_TRUE(live.groups().front().members().empty());
    // Subcommand name and group name side by side, in grammar order.
    const std::pair<const char*, const char*> live_names[] = {{"start", "Start"},
                                                              {"stop", "Stop"},
                                                              {"list", "List"},
                                                              {"commune", "Commune"},
                                                              {"pulse-wait", "PulseWait"},
                                                              {"list-psyches", "ListPsyches"},
                                                              {"context-save", "ContextSave"},
                                                              {"psyche-download", "PsycheDownload"},
                                                              {"clear-psyche", "ClearPsyche"},
                                                              {"revive", "Revive"},
                                                              {"boot-spine", "BootSpine"},
                                                              {"timed-pulse", "TimedPulse"},
                                                              {"signoff", "Signoff"},
                                                              {"amend-signoff", "AmendSignoff"}};
    // Again a hard stop, since the loop below relies on equal lengths.
    ASSERT_EQ(live.subcommands().size(), std::size(live_names));
    for (std::size_t i = 0; i < std::size(live_names); ++i) {
        const Command& sub = live.subcommands()[i];
        EXPECT_EQ(sub.name(), live_names[i].first);
        EXPECT_FALSE(sub.is_hidden());
        // Nothing below `live` is hidden or has an alias, unlike at the top level.
        EXPECT_TRUE(sub.aliases().empty());
        expect_argument_conventions(sub, live_names[i].second);
    }
}

}  // namespace
}  // namespace command_line
