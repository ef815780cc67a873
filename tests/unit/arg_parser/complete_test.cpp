// The reference completer: candidates with their descriptions and the kind of value due, read
// from the words before the cursor as a parse reads them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arg_parser/complete.hpp"
#include "tests/unit/arg_parser/grammar_fixture.hpp"

namespace {

using arg_parser::Candidate;
using arg_parser::Completion;
using arg_parser::ValueKind;

Completion complete(const std::vector<std::string>& words, std::string_view partial) {
    return arg_parser::complete(arg_parser_test::build_tasks_command(), words, partial);
}

std::vector<std::string> words_of(const Completion& completion) {
    std::vector<std::string> words;
    for (const Candidate& candidate : completion.candidates) words.push_back(candidate.word);
    return words;
}

TEST(Complete, SubcommandsWithTheirDescriptionsAndNoHiddenNames) {
    const Completion top = complete({}, "");
    EXPECT_EQ(words_of(top), (std::vector<std::string>{"add", "create", "note", "group", "help"}));
    EXPECT_EQ(top.candidates.front().description, "Add a task");
    EXPECT_EQ(top.candidates[1].description, "Add a task");  // an alias says what it names
    EXPECT_EQ(top.candidates.back().description, "Show this help, or the help of the named subcommand");
    EXPECT_EQ(top.value, ValueKind::None);
    EXPECT_EQ(words_of(complete({}, "n")), std::vector<std::string>{"note"});  // not the hidden "new"
}

TEST(Complete, ValuesByKind) {
    struct Row {
        std::vector<std::string> words;
        std::string partial;
        ValueKind kind;
        std::string name;
    };
    for (const Row& row : std::vector<Row>{
             {{"add"}, "", ValueKind::Text, "TITLE"},
             {{"add", "t", "--priority"}, "", ValueKind::Number, "PRIORITY"},
             {{"add", "t", "-p"}, "-", ValueKind::Number, "PRIORITY"},  // a value may begin with "-"
             {{"add", "t", "--due"}, "", ValueKind::Number, "DUE"},
             {{"add", "t"}, "--tag=", ValueKind::Text, "TAG"},
             {{"note", "1", "a", "--pin"}, "", ValueKind::Text, "WORDS"},  // inside the trailing list
             {{"add", "t", "me"}, "", ValueKind::None, ""},                // every positional filled
             {{"add", "t", "-p1"}, "", ValueKind::Text, "OWNER"},
         }) {
        const Completion completion = complete(row.words, row.partial);
        EXPECT_EQ(completion.value, row.kind) << testing::PrintToString(row.words) << " " << row.partial;
        EXPECT_EQ(completion.value_name, row.name) << testing::PrintToString(row.words);
    }
}

TEST(Complete, OptionsNotGivenAlreadyUnlessRepeatable) {
    EXPECT_EQ(words_of(complete({"add", "t", "--tag", "a", "-u"}, "--")),
              (std::vector<std::string>{"--priority", "--due", "--tag", "--quiet", "--help"}));
    EXPECT_EQ(words_of(complete({"add", "t", "-uq"}, "-")),
              (std::vector<std::string>{"-p", "--priority", "--due", "--tag", "-h", "--help"}));
}

TEST(Complete, NothingAfterAWordTheParseWouldRefuse) {
    for (const std::vector<std::string>& words : std::vector<std::vector<std::string>>{
             {"ad"},                        // unknown subcommand
             {"add", "t", "--nope"},        // unknown option
             {"add", "t", "-x"},            // unknown short option
             {"add", "t", "-u", "-u"},      // a flag given twice
             {"add", "t", "--urgent=yes"},  // a value given to a flag
             {"add", "t", "me", "more"},    // a word left over
             {"add", "--help"},             // help asked for
             {"help", "nope"},              // help of an unknown subcommand
             {"add", "t", "\xff"},          // not UTF-8
             {"group", "list", "x"},        // nothing takes it
         }) {
        const Completion completion = complete(words, "");
        EXPECT_TRUE(completion.candidates.empty()) << testing::PrintToString(words);
        EXPECT_EQ(completion.value, ValueKind::None) << testing::PrintToString(words);
    }
}

TEST(Complete, HelpOffersTheSubcommandsOfItsLevel) {
    EXPECT_EQ(words_of(complete({"help"}, "")), (std::vector<std::string>{"add", "create", "note", "group"}));
    EXPECT_EQ(words_of(complete({"help", "group"}, "")), (std::vector<std::string>{"make", "list"}));
    EXPECT_EQ(words_of(complete({"group", "help"}, "m")), std::vector<std::string>{"make"});
}

}  // namespace
