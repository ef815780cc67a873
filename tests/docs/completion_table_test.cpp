// The completion scripts in bash, zsh and fish: partial command lines and what each shell offers
// for them, written out by hand from the grammar's help.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/docs/shells.hpp"

namespace {

using docs::Candidates;
using docs::Shell;

struct Row {
    std::string line;  // up to the cursor
    Candidates expected;
};

const Candidates top_level = {"setup",     "poll",         "send",           "ring",
                              "list",      "whoami",       "stop",           "cleanup-session",
                              "gsd-setup", "reboot",       "session-resume", "plugin-session-start",
                              "live",      "list-working", "doctor",         "help"};
const Candidates top_level_without_help = [] {
    Candidates names = top_level;
    names.erase("help");
    return names;
}();
const Candidates live = {"start",        "stop",          "list",         "commune",
                         "pulse-wait",   "list-psyches",  "context-save", "psyche-download",
                         "clear-psyche", "revive",        "boot-spine",   "timed-pulse",
                         "signoff",      "amend-signoff", "help"};
const Candidates live_without_help = [] {
    Candidates names = live;
    names.erase("help");
    return names;
}();
const Candidates help_flag = {"-h", "--help"};
const Candidates nothing = {};

const std::vector<Row> rows = {
    // The top level: subcommands (hidden ones left out), options only for a word with "-".
    {"jay ", top_level},
    {"jay li", {"list", "list-working", "live"}},
    {"jay s", {"setup", "send", "stop", "session-resume"}},
    {"jay -", help_flag},
    {"jay --", {"--help"}},
    // `live` and its subcommands.
    {"jay live ", live},
    {"jay live s", {"start", "stop", "signoff"}},
    {"jay live c", {"commune", "context-save", "clear-psyche"}},
    {"jay live -", help_flag},
    {"jay live start -", {"--period", "-h", "--help"}},
    {"jay live signoff -", {"-m", "--message", "-h", "--help"}},
    {"jay live list-psyches ", nothing},
    {"jay live context-save me ", nothing},
    // After an option that takes a value: no option names, and no file names either, since no
    // value of jay's is a path (a number, an id, a message).
    {"jay live start me --period ", nothing},
    {"jay live signoff -m ", nothing},
    {"jay poll me --timeout ", nothing},
    {"jay send --reply-to ", nothing},
    // Options already given are not offered again.
    {"jay live start me --period 5 -", help_flag},
    {"jay live signoff me -m done -", help_flag},
    {"jay poll me --timeout 5 --psyche -",
     {"--setup", "--live", "--session-id", "--pulse-interval", "-h", "--help"}},
    {"jay list --online -", help_flag},
    {"jay stop --all -", help_flag},
    // Option names after a subcommand, whole and partial.
    {"jay poll -",
     {"--setup", "--live", "--psyche", "--timeout", "--session-id", "--pulse-interval", "-h", "--help"}},
    {"jay poll --p", {"--psyche", "--pulse-interval"}},
    {"jay send -", {"--reply-to", "--deferred", "-h", "--help"}},
    {"jay list -", {"--online", "-h", "--help"}},
    {"jay doctor --f", {"--fix"}},
    // Hidden aliases and subcommands complete like what they name.
    {"jay deliver -", {"--reply-to", "--deferred", "-h", "--help"}},
    {"jay ask -", help_flag},
    {"jay _psyche-wrapper -", help_flag},
    // Positionals: ids, not file names.
    {"jay send ", nothing},
    {"jay send me ", nothing},
    {"jay send me you ", nothing},
    {"jay list ", nothing},
    // A trailing list takes every word, options included.
    {"jay live timed-pulse me 5m ", nothing},
    {"jay live timed-pulse me 5m soon -", nothing},
    // Nothing after "--".
    {"jay send me -- ", nothing},
    {"jay send -- -", nothing},
    // `help` offers the subcommands of its level.
    {"jay help ", top_level_without_help},
    {"jay help l", {"list", "list-working", "live"}},
    {"jay help live ", live_without_help},
    {"jay live help ", live_without_help},
    {"jay live help s", {"start", "stop", "signoff"}},
    {"jay help send ", nothing},
    // Nothing after a word the parse would refuse: an unknown subcommand or option, a word left
    // over, an option given twice, a help request.
    {"jay sned ", nothing},
    {"jay sned -", nothing},
    {"jay live strat ", nothing},
    {"jay poll --timout 5 ", nothing},
    {"jay poll --timout 5 -", nothing},
    {"jay list extra -", nothing},
    {"jay poll --timeout 5 --timeout 6 -", nothing},
    {"jay --help ", nothing},
    {"jay help sned ", nothing},
};

class CompletionTable : public testing::TestWithParam<Shell> {
protected:
    static void SetUpTestSuite() { documents_ = new std::string(docs::written_documents()); }
    static void TearDownTestSuite() {
        delete documents_;
        documents_ = nullptr;
    }
    static std::string* documents_;
};

std::string* CompletionTable::documents_ = nullptr;

TEST_P(CompletionTable, EveryRowGetsExactlyItsCandidates) {
    ASSERT_GE(rows.size(), 30u);
    std::vector<std::string> lines;
    for (const Row& row : rows) lines.push_back(row.line);
    const std::vector<Candidates> found = docs::complete(GetParam(), *documents_, lines);
    for (std::size_t i = 0; i < rows.size() && i < found.size(); ++i) {
        EXPECT_EQ(found[i], rows[i].expected) << docs::name_of(GetParam()) << ": \"" << rows[i].line << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Shells, CompletionTable, testing::Values(Shell::Bash, Shell::Zsh, Shell::Fish),
                         [](const testing::TestParamInfo<Shell>& info) { return docs::name_of(info.param); });

}  // namespace
