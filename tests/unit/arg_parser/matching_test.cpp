/*
 * Feeds command lines to the parser and compares what comes back: accepted ones by the text
 * describe() makes of the matches, refused ones by the kind and message of the error. The two
 * large tables each have a loop that names the row under test through SCOPED_TRACE and goes on
 * after a failure, so one run reports all bad rows. The grammar is the fixture's unless a test
 * defines its own Command, and expected texts therefore contain its defaults and names. The tests
 * at the end cover number limits, the program name in the usage line and faulty definitions, which
 * throw std::logic_error where bad input would give an Error.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/unit/arg_parser/grammar_fixture.hpp"

namespace {

using arg_parser::ErrorKind;
using arg_parser_test::describe;
using arg_parser_test::parse_tasks;

// One command line that must parse. The loop below unpacks the members by position, so their order
// matters there and in the table.
struct Accepted {
    const char* rule;
    // Starts with the program name, which is not matched.
    std::vector<std::string> argv;
    // Holds either the whole description, recognised by its "(", or a fragment such as "u32:7"
    // that must occur in it.
    std::string expected;  // describe() of the matches
};

// Ids are in sorted order in the expected texts, whatever the order of the words. An absent flag
// is stored as false and an absent option with a default as that default, but an absent priority
// or tag has no entry at all. In the trailing-list row the first --pin comes before "a" and is
// read as the flag; from "a" on, the second --pin, "--" and even "--help" are stored as words.
// Without such a list, "--" is itself dropped and only turns the words after it into positional
// values.
const Accepted accepted[] = {
    {"a word with blanks stays one word; defaults typed; absent flags false; absent optionals nothing",
     {"tasks", "add", "buy milk"},
     R"(add(due=u64:500 owner="me" quiet=false title="buy milk" urgent=false))"},
    {"an empty word is a value; argv[0] never matched, even when it names a subcommand",
     {"add", "add", ""},
     R"(add(due=u64:500 owner="me" quiet=false title="" urgent=false))"},
    {"second positional fills in order",
     {"tasks", "add", "x", "bob"},
     R"(add(due=u64:500 owner="bob" quiet=false title="x" urgent=false))"},
    {"--long value", {"tasks", "add", "x", "--priority", "7"}, "u32:7"},
    {"--long=value", {"tasks", "add", "x", "--priority=7"}, "u32:7"},
    {"-s value", {"tasks", "add", "x", "-p", "7"}, "u32:7"},
    {"-svalue", {"tasks", "add", "x", "-p7"}, "u32:7"},
    {"-s=value", {"tasks", "add", "x", "-p=7"}, "u32:7"},
    {"leading plus", {"tasks", "add", "x", "-p", "+7"}, "u32:7"},
    {"leading zeros are plain digits", {"tasks", "add", "x", "-p", "007"}, "u32:7"},
    {"u32 maximum", {"tasks", "add", "x", "-p", "4294967295"}, "u32:4294967295"},
    {"u32 zero", {"tasks", "add", "x", "-p", "0"}, "u32:0"},
    {"u64 maximum",
     {"tasks", "add", "x", "--due", "18446744073709551615"},
     R"(add(due=u64:18446744073709551615 owner="me" quiet=false title="x" urgent=false))"},
    {"options before, between and after positionals; flags grouped",
     {"tasks", "add", "--urgent", "x", "-p", "1", "bob", "-q"},
     R"(add(due=u64:500 owner="bob" priority=u32:1 quiet=true title="x" urgent=true))"},
    {"short flags together",
     {"tasks", "add", "-uq", "x"},
     R"(add(due=u64:500 owner="me" quiet=true title="x" urgent=true))"},
    {"a lone dash is a value",
     {"tasks", "add", "-"},
     R"(add(due=u64:500 owner="me" quiet=false title="-" urgent=false))"},
    {"after -- every word is a positional value",
     {"tasks", "add", "--", "-x", "--urgent"},
     R"(add(due=u64:500 owner="--urgent" quiet=false title="-x" urgent=false))"},
    {"an option value may begin with a dash", {"tasks", "add", "x", "--tag", "-1"}, R"(tag="-1")"},
    {"append keeps every value in order", {"tasks", "add", "x", "--tag", "b", "--tag=a"}, R"(tag="b","a")"},
    {"hidden alias recorded under the primary name",
     {"tasks", "new", "x"},
     R"(add(due=u64:500 owner="me" quiet=false title="x" urgent=false))"},
    {"visible alias recorded under the primary name",
     {"tasks", "create", "x"},
     R"(add(due=u64:500 owner="me" quiet=false title="x" urgent=false))"},
    {"trailing list takes every later word once started; options before it still read",
     {"tasks", "note", "--pin", "5", "a", "--pin", "-p", "--", "-", "help", "--help"},
     R"(note(id="5" pin=true words="a","--pin","-p","--","-","help","--help"))"},
    {"an option between the positionals and the list's first word is still an option",
     {"tasks", "note", "5", "--pin", "a", "--pin"},
     R"(note(id="5" pin=true words="a","--pin"))"},
    {"trailing list left out stores nothing", {"tasks", "note", "5"}, R"(note(id="5" pin=false))"},
    {"a hidden subcommand matches like a visible one; a leading underscore is ordinary",
     {"tasks", "_purge", "--force"},
     "_purge(force=true)"},
    {"nested subcommands",
     {"tasks", "group", "--verbose", "make", "g1"},
     R"(group(verbose=true make(name="g1")))"},
    {"non-ASCII text taken unchanged",
     {"tasks", "add", "caf\xc3\xa9 \xf0\x9f\x90\xa6"},
     R"(add(due=u64:500 owner="me" quiet=false title="café 🐦" urgent=false))"},
};

TEST(Matching, AcceptsEachRule) {
    for (const auto& [rule, argv, expected] : accepted) {
        SCOPED_TRACE(rule);
        // A row that is wrongly refused gives "error: ..." here, so the failure output carries the
        // parser's reason.
        const std::string got = describe(parse_tasks(argv));
        // A row naming a single value checks only that value.
        if (expected.find('(') == std::string::npos) {
            // The comparison alone would report only a position, so the full description is added
            // to the output.
            EXPECT_NE(got.find(expected), std::string::npos) << got;
        } else {
            EXPECT_EQ(got, expected);
        }
    }
}

// One command line that must be refused, with the kind and the wording of the refusal. As in
// Accepted, the order of the members matters to the loop that unpacks them.
struct Refused {
    const char* rule;
    std::vector<std::string> argv;
    ErrorKind kind;
    // The bare message, without the "error: " prefix, the usage or a hint: "ad" is near "add", but
    // the suggestion is not part of this text.
    std::string message;
};

// The help rows fix an order of precedence. In `add x y z --help` the surplus "z" is met first,
// yet the later --help decides the outcome, so a refusal cannot end the reading of the words. A
// --help that -p has taken as its value no longer counts as a request and fails as a number. After
// the unknown "foobar", -h gives the help of `tasks`, the last command that was recognised.
// Messages use primary and long names even when an alias or a short flag was typed: "-u=yes" is
// reported as --urgent.
const Refused refused[] = {
    {"nothing after a help-when-empty command",
     {"tasks"},
     ErrorKind::HelpWhenEmpty,
     "`tasks` was given nothing more, so its help is shown"},
    {"nothing after a nested help-when-empty command",
     {"tasks", "group"},
     ErrorKind::HelpWhenEmpty,
     "`tasks group` was given nothing more, so its help is shown"},
    {"--help", {"tasks", "--help"}, ErrorKind::HelpRequested, "the help of `tasks` was asked for"},
    {"-h on a subcommand, whatever is missing",
     {"tasks", "add", "-h"},
     ErrorKind::HelpRequested,
     "the help of `tasks add` was asked for"},
    {"help subcommand", {"tasks", "help"}, ErrorKind::HelpRequested, "the help of `tasks` was asked for"},
    {"help subcommand with a path",
     {"tasks", "help", "group", "make"},
     ErrorKind::HelpRequested,
     "the help of `tasks group make` was asked for"},
    {"help subcommand through an alias",
     {"tasks", "help", "new"},
     ErrorKind::HelpRequested,
     "the help of `tasks add` was asked for"},
    {"help wins over a refusal met before it",
     {"tasks", "add", "x", "y", "z", "--help"},
     ErrorKind::HelpRequested,
     "the help of `tasks add` was asked for"},
    {"help wins over a refused value met before it",
     {"tasks", "add", "x", "-p", "ten", "-h"},
     ErrorKind::HelpRequested,
     "the help of `tasks add` was asked for"},
    {"help after an unknown subcommand is the help of the command",
     {"tasks", "foobar", "-h"},
     ErrorKind::HelpRequested,
     "the help of `tasks` was asked for"},
    {"a help flag taken as an option's value is a value",
     {"tasks", "add", "x", "-p", "--help"},
     ErrorKind::InvalidNumber,
     "--priority takes a whole number from 0 to 4294967295, and \"--help\" is not one"},
    {"help subcommand naming an unknown one",
     {"tasks", "help", "nope"},
     ErrorKind::UnknownSubcommand,
     "`tasks` has no subcommand named \"nope\""},
    {"unknown subcommand",
     {"tasks", "foobar"},
     ErrorKind::UnknownSubcommand,
     "`tasks` has no subcommand named \"foobar\""},
    {"subcommand case matters",
     {"tasks", "ADD", "x"},
     ErrorKind::UnknownSubcommand,
     "`tasks` has no subcommand named \"ADD\""},
    {"no abbreviation",
     {"tasks", "ad", "x"},
     ErrorKind::UnknownSubcommand,
     "`tasks` has no subcommand named \"ad\""},
    {"no version option",
     {"tasks", "--version"},
     ErrorKind::UnknownArgument,
     "`tasks` has no option \"--version\""},
    {"a positional cannot be given in option form",
     {"tasks", "add", "--title", "x"},
     ErrorKind::UnknownArgument,
     "`tasks add` has no option \"--title\""},
    {"a word like -1 is an option",
     {"tasks", "add", "-1"},
     ErrorKind::UnknownArgument,
     "`tasks add` has no option \"-1\""},
    {"unknown letter among short flags",
     {"tasks", "add", "x", "-uz"},
     ErrorKind::UnknownArgument,
     "`tasks add` has no option \"-z\" (in \"-uz\")"},
    {"unknown option with a value",
     {"tasks", "add", "x", "--bogus=1"},
     ErrorKind::UnknownArgument,
     "`tasks add` has no option \"--bogus\""},
    {"a parent's option is not accepted after its subcommand",
     {"tasks", "group", "make", "g", "--verbose"},
     ErrorKind::UnknownArgument,
     "`tasks group make` has no option \"--verbose\""},
    {"missing required positional",
     {"tasks", "add"},
     ErrorKind::MissingRequiredArgument,
     "no value given for the required <TITLE>"},
    {"missing required in a nested subcommand",
     {"tasks", "group", "make"},
     ErrorKind::MissingRequiredArgument,
     "no value given for the required <NAME>"},
    {"subcommand required but none given",
     {"tasks", "group", "--verbose"},
     ErrorKind::MissingSubcommand,
     "`tasks group` needs a subcommand"},
    {"option with no value left",
     {"tasks", "add", "x", "-p"},
     ErrorKind::InvalidValue,
     "--priority needs a value"},
    {"long option with no value left",
     {"tasks", "add", "x", "--tag"},
     ErrorKind::InvalidValue,
     "--tag needs a value"},
    {"surplus positional word",
     {"tasks", "add", "x", "bob", "extra"},
     ErrorKind::UnexpectedValue,
     "the word \"extra\" is left over: `tasks add` takes no further values"},
    {"a flag given a value",
     {"tasks", "add", "x", "--urgent=yes"},
     ErrorKind::UnexpectedValue,
     "--urgent is a flag and takes no value, but was given \"yes\""},
    {"a short flag given a value",
     {"tasks", "add", "x", "-u=yes"},
     ErrorKind::UnexpectedValue,
     "--urgent is a flag and takes no value, but was given \"yes\""},
    {"a flag given an empty value",
     {"tasks", "_purge", "--force="},
     ErrorKind::UnexpectedValue,
     "--force is a flag and takes no value, but was given \"\""},
    {"flag given twice",
     {"tasks", "add", "x", "--urgent", "-u"},
     ErrorKind::ArgumentGivenTwice,
     "--urgent was given more than once"},
    {"option given twice",
     {"tasks", "add", "x", "-p", "1", "--priority=2"},
     ErrorKind::ArgumentGivenTwice,
     "--priority was given more than once"},
    {"a word that is not UTF-8",
     {"tasks", "add", "\xff"},
     ErrorKind::InvalidUtf8,
     "the word \"\xef\xbf\xbd\" is not valid UTF-8 (undecodable bytes shown as U+FFFD)"},
    {"an option value that is not UTF-8",
     {"tasks", "add", "x", "--tag", "a\xc3"},
     ErrorKind::InvalidUtf8,
     "the word \"a\xef\xbf\xbd\" is not valid UTF-8 (undecodable bytes shown as U+FFFD)"},
    {"an encoded surrogate in a trailing list",
     {"tasks", "note", "1", "a", "\xed\xa0\x80"},
     ErrorKind::InvalidUtf8,
     "the word \"\xef\xbf\xbd\xef\xbf\xbd\xef\xbf\xbd\" is not valid UTF-8 (undecodable bytes shown as "
     "U+FFFD)"},
};

TEST(Matching, RefusesEachRuleWithItsKind) {
    for (const auto& [rule, argv, kind, message] : refused) {
        SCOPED_TRACE(rule);
        const auto outcome = parse_tasks(argv);
        // get_if gives null for an accepted line, which the next test turns into a failure.
        const auto* error = std::get_if<arg_parser::Error>(&outcome);
        if (!error) {
            // A non-fatal failure followed by continue keeps the null pointer from being used and
            // still lets the remaining rows run.
            ADD_FAILURE() << "accepted: " << describe(outcome);
            continue;
        }
        // Comparing names makes a failure print readable kinds; the std::string on one side
        // ensures that the text is compared, not a pointer.
        EXPECT_EQ(arg_parser::kind_name(error->kind()), std::string(arg_parser::kind_name(kind)));
        EXPECT_EQ(error->message(), message);
    }
}

// Numbers: plain decimal digits with an optional "+", the full range, nothing wrapped.
TEST(Matching, RefusesEveryNumberThatIsNotPlainDecimalInRange) {
    // The list holds malformed words first and then two that are well formed but too large:
    // 4294967296 is the u32 maximum plus one, and the twenty nines exceed u64 as well. "-0" is
    // refused although its value would be zero, because no minus sign is accepted. The fullwidth
    // digit is valid UTF-8, so it gets as far as the number check and fails there.
    const std::vector<std::string> u32_words = {"",
                                                "+",
                                                "++1",
                                                "-1",
                                                "-0",
                                                "0x10",
                                                "1_000",
                                                "1,000",
                                                "1'000",
                                                " 1",
                                                "1 ",
                                                "1e3",
                                                "1.0",
                                                "ten",
                                                "\xef\xbc\x91" /* fullwidth 1 */,
                                                "4294967296",
                                                "99999999999999999999"};
    for (const std::string& word : u32_words) {
        SCOPED_TRACE("priority " + word);
        // Joining with "=" gives the option its value in the same word, so the empty entry becomes
        // "--priority=" with an empty value.
        const auto outcome = parse_tasks({"tasks", "add", "x", "--priority=" + word});
        const auto* error = std::get_if<arg_parser::Error>(&outcome);
        if (!error) {
            ADD_FAILURE() << "accepted: " << describe(outcome);
            continue;
        }
        // Only the kind is compared, since malformed and too large words share it but differ in
        // their message.
        EXPECT_EQ(error->kind(), ErrorKind::InvalidNumber);
    }
    // Three ways past the limit of 18446744073709551615. For ...616 the first nineteen digits
    // times ten still fit and adding the 6 overflows, which would wrap to 0. For ...620 the
    // multiplication by ten already overflows and would wrap to 4. The last word is the maximum
    // itself with one more digit behind it. The loop variable is a std::string because the
    // literals are joined to it with + below.
    for (const std::string word : {"18446744073709551616", "18446744073709551620", "184467440737095516150"}) {
        SCOPED_TRACE("due " + word);
        const auto outcome = parse_tasks({"tasks", "add", "x", "--due", word});
        const auto* error = std::get_if<arg_parser::Error>(&outcome);
        if (!error) {
            ADD_FAILURE() << "accepted: " << describe(outcome);
            continue;
        }
        // Here the whole message is compared, to tell "is too large" from the "is not one" of a
        // malformed word.
        EXPECT_EQ(error->message(), "--due takes a whole number from 0 to 18446744073709551615, and \"" +
                                        word + "\" is too large");
    }
    // A non-digit makes the word malformed even after its digits have overflowed.
    const auto outcome = parse_tasks({"tasks", "add", "x", "--due", "184467440737095516160x"});
    const auto* error = std::get_if<arg_parser::Error>(&outcome);
    // An assertion is enough here, as no further rows would be lost by leaving the test.
    ASSERT_NE(error, nullptr) << "accepted: " << describe(outcome);
    // The digits before the "x" are ten times 2 to the power of 64, so the overflow is known
    // before the "x" is reached; the wording must still be that for a malformed word.
    EXPECT_EQ(error->message(),
              "--due takes a whole number from 0 to 18446744073709551615, and \"184467440737095516160x\" is "
              "not one");
}

TEST(Matching, ShowsTheFileNamePartOfTheProgram) {
    // The title is left out on purpose: the parse has to fail for there to be an Error whose
    // usage() can be read.
    const auto outcome = parse_tasks({"/usr/local/bin/tasks", "add"});
    ASSERT_TRUE(std::holds_alternative<arg_parser::Error>(outcome));
    // The directories of argv[0] must not appear, and the subcommand reached so far must.
    EXPECT_EQ(std::get<arg_parser::Error>(outcome).usage(), "Usage: tasks add [options] <TITLE> [OWNER]");
}

TEST(Matching, DefinitionsWithClashingArgumentsAreRefused) {
    using arg_parser::Arg, arg_parser::Command;
    // Three kinds of clash: two ids with the same long name, a positional and a flag with the same
    // id, and two flags with the same short letter. No parse is called, so the definition itself
    // has to throw.
    EXPECT_THROW(Command("c").arg(Arg::flag("a", "all")).arg(Arg::flag("b", "all")), std::logic_error);
    EXPECT_THROW(Command("c").arg(Arg::positional("a")).arg(Arg::flag("a", "x")), std::logic_error);
    EXPECT_THROW(
        Command("c").arg(Arg::flag("a", "x").short_name('x')).arg(Arg::flag("b", "y").short_name('x')),
        std::logic_error);
}

TEST(Matching, DefaultThatItsTypeRefusesIsADefinitionDefect) {
    using arg_parser::Arg, arg_parser::Command;
    // This stands outside EXPECT_THROW, so defining the option with an unfit default must succeed.
    const Command command =
        Command("c").arg(Arg::option("n", "n").value_type(arg_parser::ValueType::U64).default_value("lots"));
    // The option is absent from argv, so its default is needed, and "lots" is no u64. The parse
    // throws and does not return an Error, since the words given are not at fault.
    EXPECT_THROW(arg_parser::parse(command, std::vector<std::string>{"c"}), std::logic_error);
}

}  // namespace
