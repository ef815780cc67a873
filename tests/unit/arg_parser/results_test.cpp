/*
 * Checks the take_ methods of Matches on results filled by hand with add_value and set_subcommand,
 * without running a parser. A take hands over what is stored under an id and removes it, so the
 * order of the calls matters: a second take of the same id finds nothing. A take that asks for
 * another type than the stored one throws DefinitionMismatch, whose text names both types.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arg_parser/arg_parser.hpp"

namespace {

using arg_parser::DefinitionMismatch;
using arg_parser::Matches;

TEST(Results, EachTakeRemovesWhatItReturns) {
    Matches matches;
    // The braces give each number its exact width, which decides whether take_u64 or take_u32 may
    // read it.
    matches.add_value("id", std::string("x"))
        .add_value("n", std::uint64_t{5})
        .add_value("gen", std::uint32_t{7});
    // Adding twice under "words" extends one list, which take_texts later returns in the order of
    // adding.
    matches.add_value("all", false).add_value("words", std::string("a")).add_value("words", std::string("b"));
    EXPECT_EQ(matches.take_text("id"), "x");
    EXPECT_EQ(matches.take_text("id"), std::nullopt);
    EXPECT_EQ(matches.take_u64("n"), 5u);
    EXPECT_EQ(matches.take_u32("gen"), 7u);
    // Comparing with false also proves that a value was present; an empty optional would not be
    // equal to it.
    EXPECT_EQ(matches.take_bool("all"), false);
    EXPECT_EQ(matches.take_texts("words"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(matches.take_texts("words"), std::nullopt);
    // An id that was never stored gives an empty result, the same as one already taken, and no
    // exception.
    EXPECT_EQ(matches.take_u64("never-defined"), std::nullopt);
    EXPECT_TRUE(matches.ids().empty());
}

TEST(Results, SubcommandIsTakenWithItsOwnResults) {
    Matches root;
    root.set_subcommand("send", Matches().add_value("target", std::string("t")));
    auto taken = root.take_subcommand();
    // Stops the test before an empty result is dereferenced.
    ASSERT_TRUE(taken);
    EXPECT_EQ(taken->first, "send");
    EXPECT_EQ(taken->second.take_text("target"), "t");
    EXPECT_FALSE(root.take_subcommand());
}

struct Mismatch {
    const char* take;
    arg_parser::StoredValue stored;
    // A plain function pointer, which the lambdas below convert to because they capture nothing.
    // The reference is not const, since a take changes the matches.
    void (*read)(Matches&);
    std::string message;
};

// In the messages the type asked for comes first and the stored one second. The "u32 of u64" row
// shows that types must match exactly: 500 would fit into 32 bits and is refused all the same.
const Mismatch mismatches[] = {
    {"u64 of text", std::string("500"), [](Matches& m) { (void)m.take_u64("timeout"); },
     "Mismatch between definition and access of `timeout`. Could not downcast to u64, need to downcast to "
     "text\n"},
    {"text of u64", std::uint64_t{500}, [](Matches& m) { (void)m.take_text("timeout"); },
     "Mismatch between definition and access of `timeout`. Could not downcast to text, need to downcast to "
     "u64\n"},
    {"u32 of u64", std::uint64_t{500}, [](Matches& m) { (void)m.take_u32("timeout"); },
     "Mismatch between definition and access of `timeout`. Could not downcast to u32, need to downcast to "
     "u64\n"},
    {"bool of text", std::string("500"), [](Matches& m) { (void)m.take_bool("timeout"); },
     "Mismatch between definition and access of `timeout`. Could not downcast to bool, need to downcast to "
     "text\n"},
    {"texts of bool", true, [](Matches& m) { (void)m.take_texts("timeout"); },
     "Mismatch between definition and access of `timeout`. Could not downcast to text, need to downcast to "
     "bool\n"},
};

TEST(Results, TakeOfTheWrongTypeIsADefinitionMismatch) {
    for (const auto& [take, stored, read, message] : mismatches) {
        SCOPED_TRACE(take);
        Matches matches;
        matches.add_value("timeout", stored);
        // The exception is caught by hand because its text has to be compared too; the failure
        // line is reached only if read returns normally.
        try {
            read(matches);
            ADD_FAILURE() << "no mismatch raised";
        } catch (const DefinitionMismatch& mismatch) {
            EXPECT_EQ(mismatch.what(), message);
        }
    }
}

}  // namespace
