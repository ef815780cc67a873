// The generators on a definition of their own, with what `jay` lacks: a listed alias, a short
// option without a long name, a repeatable option, a list positional, a name with a hyphen and
// texts with quotes and backslashes, which the scripts and pages must carry through intact.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "arg_parser/arg_parser.hpp"
#include "arg_parser/documents.hpp"
#include "tests/docs/shells.hpp"

namespace {

using arg_parser::Action;
using arg_parser::Arg;
using arg_parser::Command;
using docs::Candidates;
using docs::Shell;

Command definition() {
    Command tool("my-tool");
    tool.about("Say \"it's\" with a back\\slash");
    tool.arg(Arg::option("tag", "tag").short_name('t').action(Action::Append).help("Tag it (\"a\" or 'b')"));
    tool.arg(Arg::flag("verbose", "verbose").short_name('v'));
    tool.arg(Arg::option("level", "").short_name('l'));
    Command& build = tool.add_subcommand("build");
    build.about("Build 'it' as @PROGRAM@ would").alias("b").hidden_alias("mk");
    build.arg(Arg::positional("target").required());
    build.arg(Arg::positional("more").values_per_occurrence(1, arg_parser::unbounded));
    tool.add_subcommand("secret").hidden();
    return tool;
}

const Candidates nothing = {};

struct Row {
    std::string line;
    Candidates expected;
};

const std::vector<Row> rows = {
    {"my-tool ", {"build", "b", "help"}},
    {"my-tool -", {"-t", "--tag", "-v", "--verbose", "-l", "-h", "--help"}},
    {"my-tool -t x -v -", {"-t", "--tag", "-l", "-h", "--help"}},  // a tag may come again
    {"my-tool -vt ", nothing},                                     // the value of -t, a text
    {"my-tool -l1 -", {"-t", "--tag", "-v", "--verbose", "-h", "--help"}},
    {"my-tool b ", nothing},
    {"my-tool build x y z ", nothing},  // the list takes any number (of texts)
    {"my-tool mk -", {"-h", "--help"}},
    {"my-tool help ", {"build", "b"}},
};

class AnyDefinition : public testing::TestWithParam<Shell> {};

TEST_P(AnyDefinition, CompletesInEachShell) {
    const Command tool = definition();
    const std::string dir = docs::fresh_directory();
    std::filesystem::create_directories(dir + "/bash");
    std::filesystem::create_directories(dir + "/zsh");
    std::filesystem::create_directories(dir + "/fish");
    e2e::write_file(dir + "/bash/my-tool", arg_parser::bash_completion(tool));
    e2e::write_file(dir + "/zsh/_my-tool", arg_parser::zsh_completion(tool));
    e2e::write_file(dir + "/fish/my-tool.fish", arg_parser::fish_completion(tool));
    std::vector<std::string> lines;
    for (const Row& row : rows) lines.push_back(row.line);
    const std::vector<Candidates> found = docs::complete(GetParam(), dir, lines, "my-tool");
    for (std::size_t i = 0; i < rows.size(); ++i) {
        EXPECT_EQ(found[i], rows[i].expected) << docs::name_of(GetParam()) << ": \"" << rows[i].line << "\"";
    }
}

INSTANTIATE_TEST_SUITE_P(Shells, AnyDefinition, testing::Values(Shell::Bash, Shell::Zsh, Shell::Fish),
                         [](const testing::TestParamInfo<Shell>& info) { return docs::name_of(info.param); });

TEST(AnyDefinitionPages, LintCleanAndKeepTheirTexts) {
    const std::string dir = docs::fresh_directory();
    std::vector<std::string> names;
    for (const arg_parser::Document& page : arg_parser::manual_pages(definition(), {"2026-01-01", "test"})) {
        names.push_back(page.name);
        const std::string path = dir + "/" + page.name;
        e2e::write_file(path, page.text);
        const e2e::ProgramRun lint = e2e::run_program(MANDOC_BIN, {"-T", "lint", "-W", "warning", path});
        EXPECT_EQ(lint.out + lint.err, "") << page.name;
        const e2e::ProgramRun rendered =
            e2e::run_program(GROFF_BIN, {"-man", "-ww", "-T", "utf8", "-P", "-cbou", path});
        EXPECT_EQ(rendered.err, "") << page.name;
        if (page.name == "my-tool.1") {
            EXPECT_NE(rendered.out.find("Say \"it's\" with a back\\slash"), std::string::npos)
                << rendered.out;
            EXPECT_NE(rendered.out.find("Tag it (\"a\" or 'b')"), std::string::npos) << rendered.out;
            EXPECT_NE(rendered.out.find("build, b"), std::string::npos) << rendered.out;
        }
    }
    EXPECT_EQ(names, (std::vector<std::string>{"my-tool.1", "my-tool-build.1"}));
}

}  // namespace

namespace {

// A description is carried as it is written, even where it looks like a part of the script.
TEST(AnyDefinitionScripts, CarryDescriptionsAsWritten) {
    const std::string fish = arg_parser::fish_completion(definition());
    EXPECT_NE(fish.find("'Build \\'it\\' as @PROGRAM@ would'"), std::string::npos);
}

}  // namespace
