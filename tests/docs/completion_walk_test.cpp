// Every subcommand path and every option of the whole `jay` definition is offered by each shell:
// each subcommand name where its parent expects one, each option where its command is.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command_line/grammar.hpp"
#include "tests/docs/shells.hpp"

namespace {

using docs::Candidates;
using docs::Shell;

struct Expectation {
    std::size_t line = 0;  // index into the lines completed
    std::string candidate;
    bool offered = true;  // false: a hidden name, which must not be offered
};

struct Plan {
    std::vector<std::string> lines;
    std::vector<Expectation> expectations;
};

void plan(const arg_parser::Command& command, const std::string& typed, Plan& out) {
    const std::size_t words = out.lines.size();
    out.lines.push_back(typed + " ");
    const std::size_t dashes = out.lines.size();
    out.lines.push_back(typed + " -");
    for (const arg_parser::Arg& arg : command.args()) {
        if (arg.is_positional()) continue;
        if (!arg.long_name().empty())
            out.expectations.push_back({dashes, "--" + std::string(arg.long_name())});
        if (arg.short_letter()) out.expectations.push_back({dashes, std::string("-") + *arg.short_letter()});
    }
    if (!command.find_long("help")) out.expectations.push_back({dashes, "--help"});
    if (!command.find_short('h')) out.expectations.push_back({dashes, "-h"});
    for (const arg_parser::Command& sub : command.subcommands()) {
        out.expectations.push_back({words, std::string(sub.name()), !sub.is_hidden()});
        for (const arg_parser::Alias& alias : sub.aliases()) {
            out.expectations.push_back({words, std::string(alias.name), !sub.is_hidden() && !alias.hidden});
        }
        plan(sub, typed + " " + std::string(sub.name()), out);
    }
}

class CompletionWalk : public testing::TestWithParam<Shell> {};

TEST_P(CompletionWalk, OffersEverySubcommandPathAndEveryOption) {
    const std::string documents = docs::written_documents();
    const arg_parser::Command jay = command_line::build_root_command();
    Plan all;
    plan(jay, "jay", all);
    const std::vector<Candidates> found = docs::complete(GetParam(), documents, all.lines);
    std::size_t subcommands = 0;
    for (const Expectation& expectation : all.expectations) {
        const bool offered = found[expectation.line].contains(expectation.candidate);
        EXPECT_EQ(offered, expectation.offered)
            << docs::name_of(GetParam()) << ": \"" << all.lines[expectation.line] << "\" and "
            << expectation.candidate;
        if (offered && !expectation.candidate.starts_with("-")) ++subcommands;
    }
    // The 15 listed at the top level and the 14 of `live`.
    EXPECT_EQ(subcommands, 29u);
}

INSTANTIATE_TEST_SUITE_P(Shells, CompletionWalk, testing::Values(Shell::Bash, Shell::Zsh, Shell::Fish),
                         [](const testing::TestParamInfo<Shell>& info) { return docs::name_of(info.param); });

}  // namespace
