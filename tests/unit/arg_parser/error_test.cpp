/*
 * Pins the exact text of the two renderings of an Error: the one for a person, which runs over
 * several lines, and the diagnostic. An Error comes either out of a parse or straight from its
 * constructor; in the second case it knows no command until formatted_for hands it one, which adds
 * the usage and the pointer to --help. Texts are compared whole, so blank lines and final newlines
 * count.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/arg_parser/grammar_fixture.hpp"

namespace {

using arg_parser::Error;
using arg_parser::ErrorKind;

TEST(Errors, PersonSeesMessageUsageAndWhereToLookNext) {
    const auto outcome = arg_parser_test::parse_tasks({"tasks", "add", "x", "--due", "soon"});
    ASSERT_TRUE(std::holds_alternative<Error>(outcome));
    // The upper limit is the u64 maximum because the fixture declares --due as U64.
    EXPECT_EQ(std::get<Error>(outcome).render_for_person(),
              R"(error: --due takes a whole number from 0 to 18446744073709551615, and "soon" is not one

Usage: tasks add [options] <TITLE> [OWNER]

Run `tasks add --help` to see what it accepts.
)");
}

TEST(Errors, DiagnosticStaysOnOneLine) {
    const Error error(ErrorKind::MissingRequiredArgument, "first line\nsecond\tpart\r\x01");
    EXPECT_EQ(error.render_diagnostic(), R"(missing required argument: first line\nsecond\tpart\r\u{1})");
    // "two\nlines" fills the title and "b" the owner, which leaves "c" without a place.
    const auto outcome = arg_parser_test::parse_tasks({"tasks", "add", "two\nlines", "b", "c"});
    ASSERT_TRUE(std::holds_alternative<Error>(outcome));
    EXPECT_EQ(std::get<Error>(outcome).render_diagnostic(),
              R"(unexpected value: the word "c" is left over: `tasks add` takes no further values)");
}

TEST(Errors, MadeByHandThenFormattedAgainstACommand) {
    Error bare(ErrorKind::MissingSubcommand, "a subcommand is needed");
    EXPECT_EQ(bare.render_for_person(), "error: a subcommand is needed\n");
    // The kind and message must survive the move into the formatted error; bare is not read again.
    const Error formatted = std::move(bare).formatted_for(arg_parser_test::build_tasks_command());
    EXPECT_EQ(formatted.kind(), ErrorKind::MissingSubcommand);
    EXPECT_EQ(formatted.message(), "a subcommand is needed");
    EXPECT_EQ(formatted.render_for_person(), R"(error: a subcommand is needed

Usage: tasks [options] [subcommand]

Run `tasks --help` to see what it accepts.
)");
}

TEST(Errors, HelpKindsRenderTheHelpForAPerson) {
    const Error help =
        Error(ErrorKind::HelpWhenEmpty, "empty").formatted_for(arg_parser_test::build_tasks_command());
    EXPECT_TRUE(help.is_help());
    EXPECT_EQ(help.render_for_person(), arg_parser_test::build_tasks_command().render_help());
    // The diagnostic keeps the message "empty", which the rendering for a person replaces with the
    // help.
    EXPECT_EQ(help.render_diagnostic(), "help for an empty command: empty");
}

}  // namespace
