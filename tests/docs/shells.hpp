// Completing command lines in the real shells, with the scripts jay-docs writes, in a directory
// of their own that holds one file, so that "files" shows as that file.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "tests/e2e/run_program.hpp"

namespace docs {

using Candidates = std::set<std::string>;

inline constexpr std::string_view the_file = "notes.txt";

inline std::string fresh_directory() {
    std::string dir = testing::TempDir() + "jay_docs_XXXXXX";
    if (::mkdtemp(dir.data()) == nullptr) return "";
    std::filesystem::create_directories(dir + "/work");
    e2e::write_file(dir + "/work/" + std::string(the_file), "");
    return dir;
}

// A fresh directory with the scripts (DIR/bash/jay, DIR/zsh/_jay, DIR/fish/jay.fish), the
// manual pages (DIR/man1/) and `the_file` in DIR/work/.
inline std::string written_documents() {
    const std::string dir = fresh_directory();
    const e2e::ProgramRun run = e2e::run_program(JAY_DOCS_BIN, {"all", dir, "--date", "2026-01-01"});
    EXPECT_EQ(run.status, 0) << run.err;
    return dir;
}

enum class Shell { Bash, Zsh, Fish };

inline const char* name_of(Shell shell) {
    switch (shell) {
        case Shell::Bash:
            return "bash";
        case Shell::Zsh:
            return "zsh";
        case Shell::Fish:
            return "fish";
    }
    return "?";
}

// The candidates each line gets in `shell`, in the order of `lines`; a line of the output that
// is not "@@ N" is a candidate of the last line named.
// The scripts are DIR/bash/PROGRAM, DIR/zsh/_PROGRAM and DIR/fish/PROGRAM.fish.
// zsh's messages (a value's name) and descriptions go to `shown`, when given, per line;
// `zsh_options` are set in the interactive zsh before any line, as a user's own settings.
inline std::vector<Candidates> complete(Shell shell, const std::string& documents,
                                        const std::vector<std::string>& lines,
                                        const std::string& program = "jay",
                                        std::vector<Candidates>* shown = nullptr,
                                        const std::string& zsh_options = "") {
    const std::string lines_file = documents + "/lines-" + name_of(shell);
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    e2e::write_file(lines_file, text);

    const std::string scripts = DOCS_TEST_DIR;
    std::vector<std::string> command;
    switch (shell) {
        case Shell::Bash:
            command = {BASH_BIN,
                       "--norc",
                       "--noprofile",
                       scripts + "/complete_bash.sh",
                       documents + "/bash/" + program,
                       lines_file};
            break;
        case Shell::Zsh:
            command = {ZSH_BIN, "-f", scripts + "/complete_zsh.zsh", documents + "/zsh", lines_file};
            break;
        case Shell::Fish:
            command = {FISH_BIN, "--no-config", scripts + "/complete_fish.fish",
                       documents + "/fish/" + program + ".fish", lines_file};
            break;
    }
    // In the directory with the one file; a shell that hangs is stopped rather than waited for.
    std::vector<std::string> args = {"-c", "cd \"$0\" && exec timeout 120 \"$@\"", documents + "/work"};
    args.insert(args.end(), command.begin(), command.end());
    const e2e::ProgramRun run = e2e::run_program(
        "sh", args, {{"HOME", documents}, {"TERM", "dumb"}, {"ZSH_USER_OPTIONS", zsh_options}});
    EXPECT_EQ(run.status, 0) << name_of(shell) << ": " << run.err;

    std::vector<Candidates> found;
    if (shown) shown->clear();
    for (const std::string& line : e2e::lines_of(run.out)) {
        if (line.starts_with("@@ ")) {
            found.emplace_back();
            if (shown) shown->emplace_back();
        } else if (line.starts_with("<msg>") || line.starts_with("<desc>")) {
            if (shown && !shown->empty()) shown->back().insert(line);
        } else if (!line.empty() && !found.empty()) {
            found.back().insert(line);
        }
    }
    if (shown) shown->resize(lines.size());
    EXPECT_EQ(found.size(), lines.size()) << name_of(shell) << " completed fewer lines:\n"
                                          << run.out << run.err;
    found.resize(lines.size());
    return found;
}

}  // namespace docs
