// The shells measured against the reference completer: for every command path of `jay` and of a
// grammar with the rules `jay` lacks, and every shape of the word at the cursor, bash, zsh and
// fish each offer exactly what the reference offers (zsh also names the value it waits for).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "arg_parser/complete.hpp"
#include "command_line/grammar.hpp"
#include "tests/docs/fixture_grammar.hpp"
#include "tests/docs/shells.hpp"

namespace {

using arg_parser::Command;
using arg_parser::ValueKind;
using docs::Candidates;
using docs::Shell;

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> words;
    std::string word;
    for (const char c : line) {
        if (c == ' ') {
            words.push_back(word);
            word.clear();
        } else {
            word += c;
        }
    }
    words.push_back(word);
    return words;
}

// Words that fill a command's positionals up to the first value of its trailing list.
std::string into_trailing_list(const Command& command) {
    std::string words;
    std::size_t count = 0;
    for (const arg_parser::Arg& arg : command.args()) {
        if (!arg.is_positional()) continue;
        if (arg.is_trailing()) return words + " w" + std::to_string(count);
        for (std::size_t i = 0; i < arg.max_values() && i < 3; ++i) words += " w" + std::to_string(count++);
    }
    return {};
}

// Every command path (by name, and by each alias) with every shape of the word at the cursor.
void lines_of(const Command& command, const std::string& typed, std::vector<std::string>& out) {
    for (const char* shape : {" ", " -", " --", " -- ", " help ", " zzz ", " -- -", " zzz -"}) {
        out.push_back(typed + shape);
    }
    for (const arg_parser::Arg& arg : command.args()) {
        if (arg.is_positional() || !arg.takes_value()) continue;
        const std::string spelling = arg.long_name().empty() ? std::string("-") + *arg.short_letter()
                                                             : "--" + std::string(arg.long_name());
        out.push_back(typed + " " + spelling + " ");
        out.push_back(typed + " " + spelling + " x -");
    }
    if (const std::string words = into_trailing_list(command); !words.empty()) {
        out.push_back(typed + words + " ");
        out.push_back(typed + words + " -");
    }
    out.push_back(typed + " w1 ");
    out.push_back(typed + " w1 w2 w3 w4 w5 ");
    for (const Command& sub : command.subcommands()) {
        lines_of(sub, typed + " " + std::string(sub.name()), out);
        for (const arg_parser::Alias& alias : sub.aliases())
            out.push_back(typed + " " + std::string(alias.name) + " ");
    }
}

struct Expected {
    Candidates words;
    Candidates messages;      // zsh only
    Candidates descriptions;  // zsh only: "<desc>WORD  -- DESCRIPTION" of each candidate
};

Expected reference(const Command& root, const std::string& line) {
    std::vector<std::string> words = split(line);
    const std::string partial = words.back();
    words.pop_back();
    words.erase(words.begin());
    const arg_parser::Completion completion = arg_parser::complete(root, words, partial);
    Expected expected;
    for (const arg_parser::Candidate& candidate : completion.candidates) {
        expected.words.insert(candidate.word);
        expected.descriptions.insert("<desc>" + candidate.word + "  -- " + candidate.description);
    }
    if (completion.value == ValueKind::Path && std::string(docs::the_file).starts_with(partial)) {
        expected.words.insert(std::string(docs::the_file));
    }
    if (completion.value == ValueKind::Text || completion.value == ValueKind::Number) {
        expected.messages.insert("<msg>" + completion.value_name);
    }
    return expected;
}

Candidates messages_of(const Candidates& shown) {
    Candidates messages;
    for (const std::string& entry : shown) {
        if (entry.starts_with("<msg>")) messages.insert(entry);
    }
    return messages;
}

void measure(Shell shell, const Command& root, const std::string& documents) {
    std::vector<std::string> lines;
    lines_of(root, std::string(root.name()), lines);
    std::vector<Candidates> shown;
    const std::vector<Candidates> found =
        docs::complete(shell, documents, lines, std::string(root.name()), &shown);
    std::size_t with_candidates = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const Expected expected = reference(root, lines[i]);
        if (!expected.words.empty()) ++with_candidates;
        EXPECT_EQ(found[i], expected.words) << docs::name_of(shell) << ": \"" << lines[i] << "\"";
        if (shell == Shell::Zsh) {
            EXPECT_EQ(messages_of(shown[i]), expected.messages) << "zsh: \"" << lines[i] << "\"";
            for (const std::string& description : expected.descriptions) {
                EXPECT_TRUE(shown[i].contains(description))
                    << "zsh: \"" << lines[i] << "\" shows no " << description;
            }
        }
    }
    // The generated lines reach far enough to offer something on many of them.
    EXPECT_GT(with_candidates, lines.size() / 4) << lines.size() << " lines";
}

class CompletionReference : public testing::TestWithParam<Shell> {};

TEST_P(CompletionReference, JayGrammarEveryPathAndShape) {
    const Command jay = command_line::build_root_command();
    measure(GetParam(), jay, docs::written_documents());
}

TEST_P(CompletionReference, FixtureGrammarEveryPathAndShape) {
    const Command tool = docs::fixture_grammar();
    measure(GetParam(), tool, docs::fixture_documents(tool));
}

INSTANTIATE_TEST_SUITE_P(Shells, CompletionReference, testing::Values(Shell::Bash, Shell::Zsh, Shell::Fish),
                         [](const testing::TestParamInfo<Shell>& info) { return docs::name_of(info.param); });

}  // namespace
