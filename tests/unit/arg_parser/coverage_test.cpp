// What a parse records of a definition, and the document of every element with who reached it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arg_parser/coverage.hpp"
#include "tests/unit/arg_parser/grammar_fixture.hpp"

namespace {

using arg_parser::Coverage;
using arg_parser::CoverageElement;
using arg_parser::ElementKind;
using arg_parser_test::build_tasks_command;

// The outcome is thrown away on purpose, so a refused line yields its coverage just as an accepted
// one does. Each call starts from an empty Coverage, and nothing recorded for one line carries
// over to the next.
Coverage recorded(const std::vector<std::string>& argv) {
    Coverage coverage;
    (void)arg_parser::parse(build_tasks_command(), argv, &coverage);
    return coverage;
}

// How many of the texts count depends on the kind: a command is found by its path alone, an alias
// by path and name, an argument by id and spelling, a value by id and source. What a kind does not
// use stays empty, since the lookup is made with the whole element.
bool reached(const Coverage& coverage, ElementKind kind, std::string path, std::string name = {},
             std::string detail = {}) {
    return coverage.reached(CoverageElement{kind, std::move(path), std::move(name), std::move(detail)});
}

TEST(Coverage, RecordsTheCommandsSpellingsAndValueSourcesAParseReached) {
    // "buy milk" is a single word and fills title. No word is left for owner and --due is not
    // given, so both must be recorded with the source "default".
    const Coverage coverage = recorded({"tasks", "add", "buy milk", "-p", "3", "--tag", "x", "--tag", "y"});
    EXPECT_TRUE(reached(coverage, ElementKind::Command, "tasks"));
    EXPECT_TRUE(reached(coverage, ElementKind::Command, "tasks add"));
    EXPECT_TRUE(reached(coverage, ElementKind::Argument, "tasks add", "title", "positional"));
    EXPECT_TRUE(reached(coverage, ElementKind::Argument, "tasks add", "priority", "-p"));
    EXPECT_TRUE(reached(coverage, ElementKind::Argument, "tasks add", "tag", "--tag"));
    EXPECT_TRUE(reached(coverage, ElementKind::Value, "tasks add", "title", "given"));
    EXPECT_TRUE(reached(coverage, ElementKind::Value, "tasks add", "owner", "default"));
    EXPECT_TRUE(reached(coverage, ElementKind::Value, "tasks add", "due", "default"));

    // -p and --priority set the same argument but are separate elements, so using one must leave
    // the other unreached. These negative checks would catch a recorder that marks more than the
    // line used.
    EXPECT_FALSE(reached(coverage, ElementKind::Argument, "tasks add", "priority", "--priority"));
    EXPECT_FALSE(reached(coverage, ElementKind::Value, "tasks add", "owner", "given"));
    EXPECT_FALSE(reached(coverage, ElementKind::Value, "tasks add", "due", "given"));
    EXPECT_FALSE(reached(coverage, ElementKind::Alias, "tasks add", "create"));
    EXPECT_FALSE(reached(coverage, ElementKind::Command, "tasks note"));
}

TEST(Coverage, AnAliasIsReachedApartFromTheName) {
    const Coverage by_alias = recorded({"tasks", "new", "x"});
    EXPECT_TRUE(reached(by_alias, ElementKind::Alias, "tasks add", "new"));
    EXPECT_FALSE(reached(by_alias, ElementKind::Alias, "tasks add", "create"));
    // The path names the command that the alias leads to, yet the command's own element stays
    // unmarked. A command called through its aliases alone therefore still counts as unreached by
    // name.
    EXPECT_FALSE(reached(by_alias, ElementKind::Command, "tasks add"));
    // Elements are named by the definition's names, whatever the program name on the line.
    const Coverage nested = recorded({"/usr/bin/todo", "group", "make", "g"});
    EXPECT_TRUE(reached(nested, ElementKind::Command, "tasks group make"));
    EXPECT_TRUE(reached(nested, ElementKind::Value, "tasks group make", "name", "given"));
}

// Errors are looked up with an empty path: the kind of refusal is recorded without the command
// where it arose. Requests for help count as kinds too, as the "help requested" row shows.
TEST(Coverage, RecordsTheKindOfEveryRefusal) {
    struct Row {
        std::vector<std::string> argv;
        const char* error;
    };
    const Row rows[] = {
        {{"tasks", "frobnicate"}, "unknown subcommand"},
        {{"tasks"}, "help for an empty command"},
        {{"tasks", "add"}, "missing required argument"},
        {{"tasks", "add", "x", "--priority", "high"}, "invalid number"},
        {{"tasks", "add", "x", "--frob"}, "unknown argument"},
        {{"tasks", "help", "group"}, "help requested"},
        {{"tasks", "group", "--verbose"}, "missing subcommand"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.error);
        const Coverage coverage = recorded(row.argv);
        EXPECT_TRUE(reached(coverage, ElementKind::Error, "", row.error));
    }
    // The counterpart of the first row: a line whose subcommand is known must not leave this kind
    // behind.
    EXPECT_FALSE(reached(recorded({"tasks", "note", "1"}), ElementKind::Error, "", "unknown subcommand"));
}

// Recording is a side record: the outcome is the one a parse without it gives.
TEST(Coverage, RecordingLeavesTheOutcomeAsItIs) {
    // The lines must include accepted and refused ones, or one of the two branches below would not
    // run. {"tasks"} alone, for instance, ends as an error, help for an empty command.
    for (const std::vector<std::string>& argv :
         std::vector<std::vector<std::string>>{{"tasks", "add", "t", "bob", "-uq", "--due=7"},
                                               {"tasks", "note", "1", "--pin", "a", "--b"},
                                               {"tasks", "create", "x", "--quiet=yes"},
                                               {"tasks", "group", "make"},
                                               {"tasks"}}) {
        SCOPED_TRACE(testing::PrintToString(argv));
        Coverage coverage;
        const arg_parser::ParseOutcome with = arg_parser::parse(build_tasks_command(), argv, &coverage);
        const arg_parser::ParseOutcome without = arg_parser::parse(build_tasks_command(), argv);
        // This has to be an ASSERT: std::get throws when the variant holds the other alternative,
        // so the code below may run only once both outcomes are known to hold the same one.
        ASSERT_EQ(with.index(), without.index());
        if (const auto* matches = std::get_if<arg_parser::Matches>(&with)) {
            EXPECT_EQ(*matches, std::get<arg_parser::Matches>(without));
        } else {
            // Errors are compared by kind and by the text shown to a person, so a recording that
            // altered just the wording would fail as well.
            const auto& error = std::get<arg_parser::Error>(with);
            EXPECT_EQ(error.kind(), std::get<arg_parser::Error>(without).kind());
            EXPECT_EQ(error.render_for_person(), std::get<arg_parser::Error>(without).render_for_person());
        }
        // Without this a parse that ignored its coverage argument would pass, as the two outcomes
        // would agree trivially.
        EXPECT_FALSE(coverage.empty());
    }
}

TEST(Coverage, EveryElementOfTheDefinitionIsListedOnce) {
    const std::vector<CoverageElement> elements = coverage_elements(build_tasks_command());
    std::vector<std::string> keys;
    for (const CoverageElement& element : elements) keys.push_back(element.key());
    // Sorting brings equal keys next to each other, so adjacent_find returning end means there is
    // no duplicate. The elements themselves keep their order for the path check below.
    std::sort(keys.begin(), keys.end());
    EXPECT_EQ(std::adjacent_find(keys.begin(), keys.end()), keys.end());
    std::vector<std::string> paths;
    for (const CoverageElement& element : elements) {
        // Arguments, values and aliases carry the path of their command, so taking other kinds as
        // well would repeat paths.
        if (element.kind == ElementKind::Command) paths.push_back(element.path);
    }
    // The order is part of the check: a command comes before its subcommands, and those follow
    // directly, as with "tasks group", then its make and list. "_purge" is listed although
    // completion does not offer it.
    EXPECT_EQ(paths, (std::vector<std::string>{"tasks", "tasks add", "tasks note", "tasks _purge",
                                               "tasks group", "tasks group make", "tasks group list"}));
}

// A subcommand added to a grammar that no recorded parse uses shows in the document with no
// one reaching it, while what the parses did reach names them.
TEST(CoverageDocument, AnElementAddedWithoutACheckIsUnreached) {
    arg_parser::Command grown = build_tasks_command();
    // The new command brings the five elements looked for below: the command, its alias, the two
    // spellings of one option, and that option's "given" value.
    grown.subcommand(arg_parser::Command("archive").hidden_alias("old").arg(
        arg_parser::Arg::option("before", "before").short_name('b')));
    Coverage adds;
    Coverage notes;
    (void)arg_parser::parse(grown, std::vector<std::string>{"tasks", "add", "x"}, &adds);
    (void)arg_parser::parse(grown, std::vector<std::string>{"tasks", "note", "1", "w"}, &notes);
    // The entries hold pointers, so both recordings must outlive the call that builds the
    // document. Their order here is the order in which the names appear under "checks".
    const std::vector<arg_parser::NamedCoverage> recordings{{"adds", &adds}, {"notes", &notes}};
    const std::string document = arg_parser::coverage_document(grown, recordings);

    // The match is on exact text, so field order and spacing count. Each string runs from the
    // opening to the closing brace, which ties the empty "checks" to that very element.
    for (
        const char* unreached : {
            R"({ "kind": "command", "path": "tasks archive", "hidden": false, "checks": [] })",
            R"({ "kind": "alias", "path": "tasks archive", "alias": "old", "hidden": true, "checks": [] })",
            R"({ "kind": "argument", "path": "tasks archive", "id": "before", "spelling": "--before", "checks": [] })",
            R"({ "kind": "argument", "path": "tasks archive", "id": "before", "spelling": "-b", "checks": [] })",
            R"({ "kind": "value", "path": "tasks archive", "id": "before", "source": "given", "checks": [] })",
        }) {
        EXPECT_NE(document.find(unreached), std::string::npos) << unreached << "\n" << document;
    }
    // Both lines pass through the root, so it names both recordings, while "tasks add" names
    // "adds" alone and the words value of note names "notes" alone.
    for (
        const char* reached : {
            R"({ "kind": "command", "path": "tasks", "hidden": false, "checks": [ "adds", "notes" ] })",
            R"({ "kind": "command", "path": "tasks add", "hidden": false, "checks": [ "adds" ] })",
            R"({ "kind": "value", "path": "tasks note", "id": "words", "source": "given", "checks": [ "notes" ] })",
        }) {
        EXPECT_NE(document.find(reached), std::string::npos) << reached << "\n" << document;
    }
    // The comma after the bracket sets this apart from the elements above, where "checks" comes
    // last and a brace follows. It is the document's own list of recordings.
    EXPECT_NE(document.find(R"("checks": [ "adds", "notes" ],)"), std::string::npos);
    // The two adjacent literals join into one string. "tasks archive" stands last because it was
    // added to the grammar last.
    EXPECT_NE(
        document.find(R"("paths": [ "tasks", "tasks add", "tasks note", "tasks _purge", "tasks group", )"
                      R"("tasks group make", "tasks group list", "tasks archive" ])"),
        std::string::npos)
        << document;
}

TEST(CoverageDocument, TextsAreEscaped) {
    // \x takes in all the hex digits that follow it, so the control character has to stay at the
    // end of the literal.
    const arg_parser::Command odd =
        arg_parser::Command("t").subcommand(arg_parser::Command(arg_parser::TextRef("q\"\\\t\x01")));
    const std::string document = arg_parser::coverage_document(odd, {});
    EXPECT_NE(document.find(R"("path": "t q\"\\\t\u0001")"), std::string::npos) << document;
}

}  // namespace

namespace {

// The world is closed: whatever a parse records, accepted or refused, is an element of the
// definition's coverage document, and every kind of error is one.
TEST(Coverage, EveryKeyAParseRecordsIsAnElement) {
    const std::vector<CoverageElement> elements = arg_parser::coverage_elements(build_tasks_command());
    std::size_t error_elements = 0;
    // The comparison adds 0 or 1, giving the number of error elements. It must equal the full list
    // of kinds, so a new kind without an element fails here.
    for (const CoverageElement& element : elements) error_elements += element.kind == ElementKind::Error;
    EXPECT_EQ(error_elements, arg_parser::all_error_kinds.size());

    Coverage all;
    for (const std::vector<std::string>& argv : std::vector<std::vector<std::string>>{
             {"tasks"},
             {"tasks", "add", "t"},
             {"tasks", "create", "t", "o", "-p", "1", "--priority=2", "--due", "5", "--tag=a", "--tag", "b"},
             {"tasks", "new", "t", "-uq", "--urgent", "--quiet", "-p3"},
             {"tasks", "add", "t", "-p", "x"},
             {"tasks", "add", "t", "--due"},
             {"tasks", "add", "t", "o", "surplus"},
             {"tasks", "add", "--nope"},
             {"tasks", "add", "-z"},
             {"tasks", "add", "\xff"},
             {"tasks", "add", "t", "--urgent=yes"},
             {"tasks", "note", "1", "some", "--pin", "words"},
             {"tasks", "note", "1", "--pin", "--", "-x"},
             {"tasks", "_purge", "--force"},
             {"tasks", "group"},
             {"tasks", "group", "--verbose"},
             {"tasks", "group", "make", "g"},
             {"tasks", "group", "list", "--help"},
             {"tasks", "help", "group", "make"},
             {"tasks", "nope"},
             {"tasks", "add"},
         }) {
        // A fresh recording for each line lets a failure name the line that left the stray key,
        // which the merged one could not tell.
        Coverage coverage;
        (void)arg_parser::parse(build_tasks_command(), argv, &coverage);
        EXPECT_EQ(coverage.outside(elements), std::vector<std::string>{}) << testing::PrintToString(argv);
        all.merge(coverage);
    }
    // Checked again on the union, so that merging cannot bring in a key which the single
    // recordings did not have.
    EXPECT_EQ(all.outside(elements), std::vector<std::string>{});
    // Shows that the lines really provoke refusals: "-p x" a bad number, "\xff" bad UTF-8, and
    // "--urgent" after "-uq" a repeated flag. If no error were recorded, the checks for stray keys
    // would still pass.
    for (const arg_parser::ErrorKind kind :
         {arg_parser::ErrorKind::InvalidNumber, arg_parser::ErrorKind::InvalidUtf8,
          arg_parser::ErrorKind::ArgumentGivenTwice}) {
        EXPECT_TRUE(reached(all, ElementKind::Error, {}, arg_parser::kind_name(kind)))
            << arg_parser::kind_name(kind);
    }
}

}  // namespace
