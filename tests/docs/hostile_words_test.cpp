// Hostile words and shell settings in the real shells: words with quotes, command substitutions,
// backticks, patterns, spaces, newlines and invalid UTF-8 before the cursor; file names with
// spaces and pattern characters; set -e, set -u, failglob, nullglob and noglob in the user's
// shell; the cursor inside a word. Nothing is run, the shell goes on, nothing reaches the
// terminal, file names arrive whole.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/docs/fixture_grammar.hpp"
#include "tests/docs/shells.hpp"

namespace {

using docs::Candidates;
using docs::Shell;

const std::string run_marker = "ran";  // a word that ran would make this file
const Candidates all_files = {"notes.txt", "my file.txt", "[x] *.txt"};

std::string hostile_directory() {
    const std::string dir = docs::fixture_documents(docs::fixture_grammar());
    const e2e::ProgramRun run = e2e::run_program(JAY_DOCS_BIN, {"all", dir + "/jay", "--date", "2026-01-01"});
    EXPECT_EQ(run.status, 0) << run.err;
    e2e::write_file(dir + "/work/my file.txt", "");
    e2e::write_file(dir + "/work/[x] *.txt", "");
    return dir;
}

struct BashCase {
    std::string options;             // run in the shell before the completion
    std::vector<std::string> words;  // COMP_WORDS, the word at the cursor last and whole
    std::string cur;                 // that word up to the cursor
    Candidates expected;
};

const std::vector<BashCase> bash_cases = {
    // A failed arithmetic test inside the script must not end a shell with set -e.
    {"set -e", {"jay", "send", "a", ""}, "", {}},
    {"set -e", {"jay", "live", "timed-pulse", "me", "5m", ""}, "", {}},
    {"set -u", {"jay", "poll", "me", "--timeout", ""}, "", {}},
    {"set -eu", {"jay", ""}, "s", {"setup", "send", "stop", "session-resume"}},
    // File names whole, whatever they hold, and no pattern error under any glob setting.
    {"set -eu", {"fx", "copy", ""}, "", all_files},
    {"shopt -s failglob", {"fx", "copy", ""}, "", all_files},
    {"shopt -s nullglob", {"fx", "copy", ""}, "", all_files},
    {"set -f", {"fx", "copy", ""}, "", all_files},
    {"shopt -s failglob", {"fx", "copy", "*"}, "*", {}},
    {"shopt -s failglob", {"fx", "copy", "[x"}, "[x", {"[x] *.txt"}},
    {"", {"fx", "copy", "my\\ f"}, "my\\ f", {"my file.txt"}},
    {"", {"fx", "copy", "'my f"}, "'my f", {"my file.txt"}},
    {"", {"fx", "--out", "no"}, "no", {"notes.txt"}},
    // Words before the cursor are read, never run or expanded.
    {"set -e", {"fx", "copy", "$(touch ran)", ""}, "", all_files},
    {"", {"fx", "build", "`touch ran`", ""}, "", {}},
    {"", {"fx", "$(touch ran)", ""}, "", {}},
    {"shopt -s failglob", {"fx", "copy", "*.nothing", ""}, "", all_files},
    {"", {"jay", "send", "\"a b\"", ""}, "", {}},
    {"", {"jay", "send", "a\nb", ""}, "", {}},
    {"", {"jay", "send", "\xff\xfe", ""}, "", {}},
    {"", {"jay", "$(touch ran)", "--help"}, "-", {}},
    // The cursor inside a word: candidates for what is before it ("jay se|tup").
    {"", {"jay", "setup"}, "se", {"setup", "send", "session-resume"}},
    {"", {"jay", "live", "stop"}, "s", {"start", "stop", "signoff"}},
};

TEST(HostileWords, BashRunsNothingKeepsGoingAndPrintsNoError) {
    const std::string dir = hostile_directory();
    std::string cases;
    for (const BashCase& row : bash_cases) {
        for (const std::string& field :
             {row.options, std::to_string(row.words.size() - 1), row.cur, std::to_string(row.words.size())}) {
            cases += field + '\0';
        }
        for (const std::string& word : row.words) cases += word + '\0';
    }
    e2e::write_file(dir + "/cases", cases);
    const e2e::ProgramRun run =
        e2e::run_program("sh",
                         {"-c", "cd \"$0\" && exec timeout 120 \"$@\"", dir + "/work", BASH_BIN, "--norc",
                          "--noprofile", std::string(DOCS_TEST_DIR) + "/hostile_bash.sh", dir + "/cases",
                          dir + "/bash/fx", dir + "/jay/bash/jay"},
                         {{"HOME", dir}, {"TERM", "dumb"}});
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.status, 0);
    EXPECT_FALSE(std::filesystem::exists(dir + "/work/" + run_marker));
    std::vector<Candidates> found;
    bool ended = false;
    for (const std::string& line : e2e::lines_of(run.out)) {
        if (line == "@@end") {
            ended = true;
        } else if (line == "@@") {
            found.emplace_back();
        } else if (!found.empty()) {
            found.back().insert(line);
        }
    }
    EXPECT_TRUE(ended) << "the shell ended early:\n" << run.out;
    ASSERT_EQ(found.size(), bash_cases.size()) << run.out;
    for (std::size_t i = 0; i < bash_cases.size(); ++i) {
        std::string words;
        for (const std::string& word : bash_cases[i].words) words += "[" + word + "]";
        EXPECT_EQ(found[i], bash_cases[i].expected) << bash_cases[i].options << " " << words;
    }
}

// The same words typed into zsh and fish; zsh also with the user's options that could break a
// script.
const std::vector<std::string> typed_lines = {
    "jay send $(touch ran) ",
    "jay send `touch ran` ",
    "jay send \"$(touch ran)\" ",
    "jay send 'a b' ",
    "jay $(touch ran) ",
    "fx copy $(touch ran) ",
    "fx copy ",
    "fx copy my\\ ",
    "jay send a ",
    "fx build * ",
    "fx copy '[x] ",
};
const std::vector<Candidates> typed_expected = {
    {}, {}, {}, {}, {}, all_files, all_files, {"my file.txt"}, {}, {}, {"[x] *.txt"},
};

// zsh hands a file name over quoted for the command line ("my\\ file.txt"): one candidate
// still, read back here as the name it stands for.
Candidates without_backslashes(const Candidates& candidates) {
    Candidates out;
    for (const std::string& candidate : candidates) {
        std::string name;
        for (std::size_t i = 0; i < candidate.size(); ++i) {
            if (candidate[i] == '\\' && i + 1 < candidate.size()) ++i;
            name += candidate[i];
        }
        out.insert(name);
    }
    return out;
}

class HostileTyped : public testing::TestWithParam<Shell> {};

TEST_P(HostileTyped, RunsNothingAndKeepsFileNamesWhole) {
    const std::string dir = hostile_directory();
    // Both grammars' scripts where complete() looks for them.
    for (const char* shell : {"bash", "zsh", "fish"}) {
        for (const auto& entry : std::filesystem::directory_iterator(dir + "/jay/" + shell)) {
            std::filesystem::copy(entry.path(), dir + "/" + shell + "/" + entry.path().filename().string());
        }
    }
    for (const std::string& options :
         GetParam() == Shell::Zsh ? std::vector<std::string>{"", "setopt err_exit nounset no_glob",
                                                             "setopt nomatch glob_subst sh_word_split"}
                                  : std::vector<std::string>{""}) {
        std::vector<Candidates> found;
        std::vector<std::string> fx_lines, jay_lines;
        std::vector<std::size_t> fx_at, jay_at;
        for (std::size_t i = 0; i < typed_lines.size(); ++i) {
            if (typed_lines[i].starts_with("fx")) {
                fx_at.push_back(i);
                fx_lines.push_back(typed_lines[i]);
            } else {
                jay_at.push_back(i);
                jay_lines.push_back(typed_lines[i]);
            }
        }
        found.resize(typed_lines.size());
        const std::vector<Candidates> fx = docs::complete(GetParam(), dir, fx_lines, "fx", nullptr, options);
        const std::vector<Candidates> jay =
            docs::complete(GetParam(), dir, jay_lines, "jay", nullptr, options);
        for (std::size_t i = 0; i < fx.size(); ++i) found[fx_at[i]] = without_backslashes(fx[i]);
        for (std::size_t i = 0; i < jay.size(); ++i) found[jay_at[i]] = without_backslashes(jay[i]);
        for (std::size_t i = 0; i < typed_lines.size(); ++i) {
            EXPECT_EQ(found[i], typed_expected[i])
                << docs::name_of(GetParam()) << " " << options << ": \"" << typed_lines[i] << "\"";
        }
        EXPECT_FALSE(std::filesystem::exists(dir + "/work/" + run_marker)) << options;
    }
}

INSTANTIATE_TEST_SUITE_P(Shells, HostileTyped, testing::Values(Shell::Zsh, Shell::Fish),
                         [](const testing::TestParamInfo<Shell>& info) { return docs::name_of(info.param); });

}  // namespace
