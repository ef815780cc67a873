// Definitions built in an arena: whatever room it has (none included, when everything spills to
// the heap) they parse and help as built on the heap, and a copy stays whole after the arena
// is gone. Run under the sanitizers, a list freed into the wrong place or left behind shows here.
#include <gtest/gtest.h>

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "tests/unit/arg_parser/grammar_fixture.hpp"

namespace {

using arg_parser::Action, arg_parser::Arg, arg_parser::ArgGroup, arg_parser::Command,
    arg_parser::DefinitionArena, arg_parser::ValueType;

// Made in place throughout, so every list of the tree comes from `arena`.
Command build_notes_command(DefinitionArena* arena) {
    Command root("notes", arena);
    root.about("Keep notes").help_when_empty().group(ArgGroup("Notes", arena).multiple());
    Command& add = root.add_subcommand("add");
    add.about("Add a note").alias("create").hidden_alias("new");
    add.group(ArgGroup("Add", arena).members({"text", "tag", "due", "pin"}).multiple());
    add.arg(Arg::positional("text").required())
        .arg(Arg::option("tag", "tag").short_name('t').action(Action::Append).help("May be given again"))
        .arg(Arg::option("due", "due").value_type(ValueType::U64).default_value("7"))
        .arg(Arg::flag("pin", "pin"));
    Command& book = root.add_subcommand("book");
    book.about("Work with books").subcommand_required();
    book.add_subcommand("open").arg(Arg::positional("name").required());
    book.add_subcommand("list").arg(Arg::positional("words")
                                        .action(Action::Append)
                                        .values_per_occurrence(1, arg_parser::unbounded)
                                        .trailing());
    return root;
}

const std::vector<std::vector<std::string>> command_lines = {
    {"notes", "add", "milk", "-t", "a", "--tag=b", "--pin"},
    {"notes", "new", "x", "--due", "+9"},
    {"notes", "book", "list", "a", "--b", "c"},
    {"notes", "book", "open"},
    {"notes", "add", "--help"},
    {"notes"},
};

std::vector<std::string> outcomes_of(const Command& command) {
    std::vector<std::string> outcomes{command.render_help()};
    for (const auto& argv : command_lines) {
        const auto outcome = arg_parser::parse(command, argv);
        outcomes.push_back(arg_parser_test::describe(outcome));
        if (const auto* error = std::get_if<arg_parser::Error>(&outcome))
            outcomes.push_back(error->render_for_person());
    }
    return outcomes;
}

TEST(Arena, AnyRoomBuildsTheSameDefinitionAndACopyOutlivesIt) {
    const std::vector<std::string> on_the_heap = outcomes_of(build_notes_command(nullptr));
    for (const std::size_t room : {std::size_t{0}, std::size_t{40}, std::size_t{600}, std::size_t{1} << 16}) {
        SCOPED_TRACE("room " + std::to_string(room));
        std::optional<Command> copy;
        {
            std::vector<std::byte> buffer(room);
            DefinitionArena arena(buffer);
            const Command built = build_notes_command(&arena);
            EXPECT_EQ(outcomes_of(built), on_the_heap);
            copy.emplace(built);
        }
        EXPECT_EQ(outcomes_of(*copy), on_the_heap);
    }
}

}  // namespace
