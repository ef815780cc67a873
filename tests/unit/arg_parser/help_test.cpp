/*
 * Compares generated help and usage text with literals, so column widths, blank lines and the
 * order of entries are all part of the check. The first tests send command lines through help_for,
 * which reduces a parse to the help it shows; the last ones define small commands of their own and
 * render them directly. Two tests also check the opposite case, where a word or flag that looks
 * like a request for help is taken as ordinary input.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/arg_parser/grammar_fixture.hpp"

namespace {

using arg_parser::ErrorKind;
using arg_parser_test::parse_tasks;

// Accepted matches and refusals other than help both give "(no help)", a text that no expectation
// here uses, so a wrong outcome shows up as a plain mismatch.
std::string help_for(const std::vector<std::string>& argv) {
    const auto outcome = parse_tasks(argv);
    const auto* error = std::get_if<arg_parser::Error>(&outcome);
    // The null test has to come first, as get_if returns null when the parse was accepted.
    if (!error || !error->is_help()) return "(no help)";
    return error->render_for_person();
}

// Hidden subcommands and hidden aliases are left out; visible aliases and the help entry are in.
const std::string root_help = R"(Keep a list of tasks

Usage: tasks [options] [subcommand]

Subcommands:
  add, create  Add a task
  note         Attach a note to a task
  group        Work with groups
  help         Show this help, or the help of the named subcommand

Options:
  -h, --help  Show this help
)";

// The longest entry, "-p, --priority <PRIORITY>", sets the column for the descriptions two blanks
// after it, and options without a short name are indented so that the long names line up. Required
// positionals stand in angle brackets, optional ones in square brackets.
const std::string add_help = R"(Add a task

Usage: tasks add [options] <TITLE> [OWNER]

Arguments:
  <TITLE>
  [OWNER]  (default: me)

Options:
  -p, --priority <PRIORITY>  Higher runs first
      --due <DUE>            (default: 500)
      --tag <TAG>            (may be repeated)
  -u, --urgent               Put it on top
  -q, --quiet
  -h, --help                 Show this help
)";

TEST(Help, EveryWayOfAskingGivesTheSameText) {
    // The bare {"tasks"} arrives as HelpWhenEmpty and not as HelpRequested; help_for takes both
    // because it asks is_help().
    const std::vector<std::vector<std::string>> root_askers = {
        {"tasks"}, {"tasks", "--help"}, {"tasks", "-h"}, {"tasks", "help"}, {"tasks", "help", "help"}};
    for (const auto& argv : root_askers) {
        SCOPED_TRACE(testing::PrintToString(argv));
        EXPECT_EQ(help_for(argv), root_help);
    }
    // "new" is a hidden alias, yet the usage still says `tasks add`. In "-uh" the help letter is
    // found behind another short flag, and in "add x -h" it follows a positional that was already
    // filled.
    const std::vector<std::vector<std::string>> add_askers = {
        {"tasks", "add", "--help"}, {"tasks", "add", "x", "-h"}, {"tasks", "help", "add"},
        {"tasks", "new", "-h"},     {"tasks", "help", "new"},    {"tasks", "add", "-uh"}};
    for (const auto& argv : add_askers) {
        SCOPED_TRACE(testing::PrintToString(argv));
        EXPECT_EQ(help_for(argv), add_help);
    }
}

TEST(Help, HiddenSubcommandAnswersItsOwnHelp) {
    // Being hidden keeps _purge out of root_help but not from being reached by name.
    EXPECT_EQ(help_for({"tasks", "_purge", "--help"}), R"(Hidden: forget every task

Usage: tasks _purge [options]

Options:
      --force
  -h, --help   Show this help
)");
}

TEST(Help, NestedCommandShowsItsPathListAndRequiredSubcommand) {
    // Nothing follows `group`, so help_when_empty produces the help. Because group has
    // subcommand_required, its usage says <subcommand> where the root says [subcommand].
    EXPECT_EQ(help_for({"tasks", "group"}), R"(Work with groups

Usage: tasks group [options] <subcommand>

Subcommands:
  make  Make a group
  list  List the groups
  help  Show this help, or the help of the named subcommand

Options:
      --verbose
  -h, --help     Show this help
)");
    // The words list has no upper bound and is not required, which gives the square brackets
    // followed by dots.
    EXPECT_EQ(help_for({"tasks", "note", "-h"}), R"(Attach a note to a task

Usage: tasks note [options] <ID> [WORDS]...

Arguments:
  <ID>
  [WORDS]...

Options:
      --pin
  -h, --help  Show this help
)");
}

TEST(Help, CommandWithoutSubcommandsHasNoHelpSubcommand) {
    // "help" is an ordinary value where there is nothing to ask about.
    const auto outcome = parse_tasks({"tasks", "add", "help"});
    ASSERT_TRUE(std::holds_alternative<arg_parser::Matches>(outcome));
    EXPECT_EQ(std::get<arg_parser::Matches>(outcome).subcommand_matches()->values_of("title")->front(),
              arg_parser::StoredValue("help"));
}

TEST(Help, ArgumentsNamedLikeTheHelpFlagTakeItsPlace) {
    using arg_parser::Arg, arg_parser::Command;
    // The option claims the letter h, so the built-in help keeps only its long form and is listed
    // with an empty short-name column.
    const Command command = Command("host").arg(Arg::option("host", "host").short_name('h'));
    const auto outcome = arg_parser::parse(command, std::vector<std::string>{"host", "-h", "example.org"});
    // Acceptance shows that -h took "example.org" as its value; had it still meant help, the
    // outcome would hold an Error.
    ASSERT_TRUE(std::holds_alternative<arg_parser::Matches>(outcome));
    EXPECT_EQ(command.render_help(), R"(Usage: host [options]

Options:
  -h, --host <HOST>
      --help         Show this help
)");
}

TEST(Help, RequiredOptionsAndListsInTheUsageLine) {
    using arg_parser::Arg, arg_parser::Command;
    const Command command = Command("copy")
                                .arg(Arg::option("to", "to").required())
                                .arg(Arg::positional("files").values_per_occurrence(1, 3).required());
    // A required option is spelled out ahead of [options], and a list limited to 3 values gets the
    // same dots as an unbounded one.
    EXPECT_EQ(command.render_usage(), "Usage: copy --to <TO> [options] <FILES>...");
}

TEST(Help, ADefaultNamedByTheHelpTextIsShownOnce) {
    using arg_parser::Arg, arg_parser::Command;
    const Command command = Command("wait").arg(
        Arg::option("timeout", "timeout").default_value("500").help("Wait this long (default: 500)"));
    // The search text ends in a newline, so it is found only if nothing follows the author's own
    // "(default: 500)" on that line.
    EXPECT_NE(command.render_help().find("Wait this long (default: 500)\n"), std::string::npos);
    EXPECT_EQ(command.render_help().find("(default: 500) (default: 500)"), std::string::npos);
}

}  // namespace
