// An unknown subcommand or long option close to a name a person is shown: refused as before, with
// a line naming the near names; never a hidden command or alias.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/arg_parser/grammar_fixture.hpp"

namespace {

using arg_parser::Error;
using arg_parser::ErrorKind;

// One refused command line with the parts of its error. The rows below are filled by position, so
// the order of the members matters.
struct Row {
    std::vector<std::string> argv;
    ErrorKind kind;
    // The error's message as such; the test puts "error: " before it when it checks the rendered
    // text.
    std::string first_line;
    std::string hint;  // empty: no line
};

// Candidates come from the command where the lookup failed: "mkae" after `group` is compared with
// the names of that command, not with those of the root. Visible aliases count ("creat" gives
// "create"), and so do the built-in help subcommand and --help. "gro" is enough to find "group",
// while "--qu" gives no hint for --quiet; "ad" and "--ta" are just as short but lack only one
// letter of "add" and "--tag". For "--ta=a" the value is left out of both lines. "_purg" and "nev"
// are each one letter away from a hidden name and must give an empty hint.
const std::vector<Row> rows = {
    // Typos, transpositions and prefixes of subcommands and aliases, at each level.
    {{"tasks", "nte"},
     ErrorKind::UnknownSubcommand,
     R"(`tasks` has no subcommand named "nte")",
     R"(did you mean "note"?)"},
    {{"tasks", "ntoe"},
     ErrorKind::UnknownSubcommand,
     R"(`tasks` has no subcommand named "ntoe")",
     R"(did you mean "note"?)"},
    {{"tasks", "ad"},
     ErrorKind::UnknownSubcommand,
     R"(`tasks` has no subcommand named "ad")",
     R"(did you mean "add"?)"},
    {{"tasks", "creat"},
     ErrorKind::UnknownSubcommand,
     R"(`tasks` has no subcommand named "creat")",
     R"(did you mean "create"?)"},
    {{"tasks", "gro"},
     ErrorKind::UnknownSubcommand,
     R"(`tasks` has no subcommand named "gro")",
     R"(did you mean "group"?)"},
    {{"tasks", "hepl"},
     ErrorKind::UnknownSubcommand,
     R"(`tasks` has no subcommand named "hepl")",
     R"(did you mean "help"?)"},
    {{"tasks", "group", "mkae"},
     ErrorKind::UnknownSubcommand,
     R"(`tasks group` has no subcommand named "mkae")",
     R"(did you mean "make"?)"},
    {{"tasks", "group", "lst"},
     ErrorKind::UnknownSubcommand,
     R"(`tasks group` has no subcommand named "lst")",
     R"(did you mean "list"?)"},
    {{"tasks", "help", "ntoe"},
     ErrorKind::UnknownSubcommand,
     R"(`tasks` has no subcommand named "ntoe")",
     R"(did you mean "note"?)"},
    // Long options.
    {{"tasks", "add", "x", "--priorty", "1"},
     ErrorKind::UnknownArgument,
     R"(`tasks add` has no option "--priorty")",
     R"(did you mean "--priority"?)"},
    {{"tasks", "add", "x", "--urgnet"},
     ErrorKind::UnknownArgument,
     R"(`tasks add` has no option "--urgnet")",
     R"(did you mean "--urgent"?)"},
    {{"tasks", "add", "x", "--ta=a"},
     ErrorKind::UnknownArgument,
     R"(`tasks add` has no option "--ta")",
     R"(did you mean "--tag"?)"},
    {{"tasks", "note", "1", "--hlep"},
     ErrorKind::UnknownArgument,
     R"(`tasks note` has no option "--hlep")",
     R"(did you mean "--help"?)"},
    {{"tasks", "add", "x", "--uiet"},
     ErrorKind::UnknownArgument,
     R"(`tasks add` has no option "--uiet")",
     R"(did you mean "--quiet"?)"},
    // Two letters are too few to begin a name with.
    {{"tasks", "add", "x", "--qu"}, ErrorKind::UnknownArgument, R"(`tasks add` has no option "--qu")", ""},
    // Nothing near.
    {{"tasks", "zzzz"}, ErrorKind::UnknownSubcommand, R"(`tasks` has no subcommand named "zzzz")", ""},
    {{"tasks", "x"}, ErrorKind::UnknownSubcommand, R"(`tasks` has no subcommand named "x")", ""},
    {{"tasks", "add", "x", "--zzzzzz"},
     ErrorKind::UnknownArgument,
     R"(`tasks add` has no option "--zzzzzz")",
     ""},
    // Hidden names near: never suggested.
    {{"tasks", "_purg"}, ErrorKind::UnknownSubcommand, R"(`tasks` has no subcommand named "_purg")", ""},
    {{"tasks", "nev"}, ErrorKind::UnknownSubcommand, R"(`tasks` has no subcommand named "nev")", ""},
};

TEST(Suggestion, SameRefusalWithALineNamingNearNames) {
    for (const Row& row : rows) {
        std::string words;
        // Joins the command line into one string, which the checks below print to show which row
        // failed.
        for (const std::string& word : row.argv) words += word + " ";
        const arg_parser::ParseOutcome outcome = arg_parser_test::parse_tasks(row.argv);
        // Ends the whole test at the first accepted row, since std::get on the next line would
        // otherwise throw.
        ASSERT_TRUE(std::holds_alternative<Error>(outcome)) << words;
        const Error& error = std::get<Error>(outcome);
        EXPECT_EQ(error.kind(), row.kind) << words;
        EXPECT_EQ(error.message(), row.first_line) << words;
        // Rows without a suggestion compare with the empty string, so an unwanted hint fails as
        // surely as a missing one.
        EXPECT_EQ(error.hint(), row.hint) << words;
        const std::string shown = error.render_for_person();
        // The hint has its own line between the message and the blank line before the usage. For
        // "nte" the text starts with the error line, then did you mean "note"?, then an empty line
        // and "Usage: "; without a hint the empty line follows the message directly.
        const std::string expected_start =
            "error: " + row.first_line + "\n" + (row.hint.empty() ? "" : row.hint + "\n") + "\nUsage: ";
        // Only the start is compared, because the usage that follows differs from command to
        // command.
        EXPECT_TRUE(shown.starts_with(expected_start)) << words << "\n" << shown;
        // A diagnostic stays on one line, as it was.
        EXPECT_EQ(error.render_diagnostic().find('\n'), std::string::npos) << words;
    }
}

}  // namespace
