// Colour seen from outside: the escape sequences of a real terminal description reach the
// report exactly, and nothing else is coloured.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>

#include "tests/e2e/expected_checks.hpp"
#include "tests/e2e/run_program.hpp"

namespace {

namespace fs = std::filesystem;
using e2e::Environment;
using e2e::run_program;

// xterm-256color's sequences for the palette's colours, and its sgr0.
const std::string green = "\x1b[32m", red = "\x1b[31m", yellow = "\x1b[33m", reset = "\x1b(B\x1b[m";

// Times vary from run to run; everything else is compared byte for byte.
std::string without_times(const std::string& report) {
    // Turns "finished in 0.01s" into "finished in T" and a reported "<0.003s>" into "<T>". The
    // escape sequences are left alone.
    static const std::regex seconds("[0-9]+\\.[0-9]+s");
    return std::regex_replace(report, seconds, "T");
}

// A terminfo directory holding a copy of the machine's xterm-256color, under the hexadecimal
// sub-directory (78 for 'x') that the terminfo library itself would not look in.
// Runs `program` with standard output on a new pseudo-terminal, as on a developer's console, and
// returns what reached the terminal (its line discipline turns each line break into CR LF).
std::string run_on_terminal(const std::string& program, const std::vector<std::string>& args,
                            const Environment& settings) {
    // O_NOCTTY keeps the new terminal from becoming the controlling terminal of the test process.
    const int terminal = ::posix_openpt(O_RDWR | O_NOCTTY);
    // The program's side can be opened only after both grantpt and unlockpt succeed. The text
    // returned on failure holds no report, so the caller's search for the result line fails and
    // prints it.
    if (terminal < 0 || ::grantpt(terminal) != 0 || ::unlockpt(terminal) != 0) return "(no pseudo-terminal)";
    // Held open until the program has its own copy, so reading ends only when the program is done.
    const int program_side = ::open(::ptsname(terminal), O_RDWR | O_NOCTTY);
    // The pointers in `argv` refer into these strings, so the vector is filled completely first: a
    // later push_back could move the strings and leave the pointers dangling. `environment` and
    // `envp` follow the same rule, and both lists end in a null pointer as posix_spawn requires.
    std::vector<std::string> arguments{program};
    arguments.insert(arguments.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);
    std::vector<std::string> environment = e2e::environment_with(settings);
    std::vector<char*> envp;
    for (auto& entry : environment) envp.push_back(entry.data());
    envp.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Only standard output is the terminal. Input is empty and standard error is dropped, so
    // neither can mix with the report that is returned.
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, program_side, STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    // posix_spawn returns an error number instead of setting errno, and it does not search PATH,
    // so `program` has to be a path.
    const bool started =
        ::posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data()) == 0;
    posix_spawn_file_actions_destroy(&actions);
    ::close(program_side);
    // The output is drained before the program is waited for. The other way round, a report larger
    // than the terminal's buffer would block the program in its write and the test in waitpid.
    std::string out;
    char buffer[4096];
    while (true) {
        const ssize_t count = ::read(terminal, buffer, sizeof buffer);
        if (count < 0 && errno == EINTR) continue;
        if (count <= 0) break;  // EIO once the program's side is closed
        out.append(buffer, static_cast<std::size_t>(count));
    }
    // Without a started program `pid` is still 0, and waitpid would then wait for any child in the
    // process group. The exit status is not passed on.
    if (started) ::waitpid(pid, nullptr, 0);
    ::close(terminal);
    return out;
}

// Gives each test a private directory: "db" with the one copied description and "empty" with none.
// Tests pass terminal() to the program so that it looks there.
class CopiedDescription : public testing::Test {
protected:
    void SetUp() override {
        std::optional<fs::path> system_copy;
        // The loop does not stop at the first hit, so /lib/terminfo wins when both directories
        // have the description.
        for (const char* directory : {"/usr/share/terminfo", "/lib/terminfo"}) {
            if (fs::exists(fs::path(directory) / "x" / "xterm-256color")) {
                system_copy = fs::path(directory) / "x" / "xterm-256color";
            }
        }
        // The skip returns from SetUp with `root_` still empty, and the test body does not run.
        if (!system_copy) GTEST_SKIP() << "no xterm-256color description on this machine";
        root_ = e2e::temporary_path("terminfo");
        // A plain file left at this path would make create_directories fail.
        fs::remove(root_);
        fs::create_directories(fs::path(root_) / "db" / "78");
        fs::create_directories(fs::path(root_) / "empty");
        fs::copy_file(*system_copy, fs::path(root_) / "db" / "78" / "xterm-256color");
    }
    void TearDown() override {
        // TearDown also runs after a skipped SetUp, when there is no directory to remove.
        if (!root_.empty()) fs::remove_all(root_);
    }

    // The settings for a run that finds descriptions in the copy. MSYSCON is set even when empty,
    // so a value from the surrounding environment cannot switch on the mintty sequences.
    Environment terminal(const std::string& term, const std::string& msyscon = "") const {
        return {{"TERM", term},
                {"TERMINFO", root_ + "/db"},
                {"TERMINFO_DIRS", root_ + "/empty"},
                {"MSYSCON", msyscon}};
    }

    std::string root_;
};

TEST_F(CopiedDescription, PrettyReportColoursResultWordsAndTheSummary) {
    // One thread keeps the four result lines in a fixed order.
    const auto run = run_program(RUNNER_FIXTURE_BIN,
                                 {"--color", "always", "--test-threads", "1", "--exact", "fail_equality",
                                  "ignored_with_reason", "pass_plain", "should_fail_fails"},
                                 terminal("xterm-256color"));
    EXPECT_EQ(run.status, 101);
    EXPECT_EQ(run.err, "");
    const std::string report = without_times(run.out);
    // The colour covers just the result word, or the whole "ignored, ..." text with its reason;
    // the "- should panic" note stays plain. The failure's own output between this beginning and
    // the ending below is not compared.
    EXPECT_TRUE(
        report.starts_with("\nrunning 4 tests\n"
                           "test fail_equality ... " +
                           red + "FAILED" + reset + "\n" + "test ignored_with_reason ... " + yellow +
                           "ignored, not on this machine" + reset + "\n" + "test pass_plain ... " + green +
                           "ok" + reset + "\n" + "test should_fail_fails - should panic ... " + green + "ok" +
                           reset + "\n" + "\nfailures:\n\n---- fail_equality stdout ----\n"))
        << report;
    // The 26 is written out: 4 selected of 30 entries. Adding a check to the fixture changes it.
    EXPECT_TRUE(
        report.ends_with("\nfailures:\n    fail_equality\n\ntest result: " + red + "FAILED" + reset +
                         ". 2 passed; 1 failed; 1 ignored; 0 measured; 26 filtered out; finished in T\n\n"))
        << report;
}

TEST_F(CopiedDescription, TerseMarksAndTimesAreColouredToo) {
    const auto terse = run_program(RUNNER_FIXTURE_BIN,
                                   {"--format", "terse", "--color", "always", "--test-threads", "1",
                                    "--exact", "fail_equality", "ignored_with_reason", "pass_plain"},
                                   terminal("xterm-256color"));
    // In terse form a failure gets a line with its name, while the others are single marks, each
    // with its own colour and reset.
    EXPECT_TRUE(without_times(terse.out).starts_with("\nrunning 3 tests\nfail_equality --- " + red +
                                                     "FAILED" + reset + "\n" + yellow + "i" + reset + green +
                                                     "." + reset + "\n"))
        << terse.out;

    Environment timed = terminal("xterm-256color");
    timed.insert({{"CHECK_UNSTABLE", "1"}, {"CHECK_TIME_INTEGRATION", "0,60000"}});
    const auto pretty = run_program(
        CLI_PARSE_BIN,
        {"-X", "unstable-options", "--report-time", "--color", "always", "--exact", "parse_send"}, timed);
    // The space before the time lies inside the yellow sequence.
    EXPECT_EQ(without_times(pretty.out), "\nrunning 1 test\ntest parse_send ... " + green + "ok" + reset +
                                             yellow + " <T>" + reset + "\n\ntest result: " + green + "ok" +
                                             reset + ". " + e2e::passed_counts(1) + "; finished in T\n\n");
}

TEST_F(CopiedDescription, MinttyIsUsedOnlyWhenTheTerminalHasNoDescription) {
    const std::vector<std::string> args{"--color", "always", "--exact", "parse_send"};
    const auto mintty = run_program(CLI_PARSE_BIN, args, terminal("no-such-terminal", "mintty.exe"));
    // The reset tells the two sources apart: mintty's is "\x1b[0m", while the copied description's
    // begins with "\x1b(B". The second run has the same MSYSCON and must show the latter.
    EXPECT_EQ(without_times(mintty.out),
              "\nrunning 1 test\ntest parse_send ... \x1b[32mok\x1b[0m\n\ntest result: "
              "\x1b[32mok\x1b[0m. " +
                  e2e::passed_counts(1) + "; finished in T\n\n");
    const auto described = run_program(CLI_PARSE_BIN, args, terminal("xterm-256color", "mintty.exe"));
    EXPECT_NE(described.out.find(green + "ok" + reset), std::string::npos) << described.out;
}

TEST_F(CopiedDescription, NoColorTurnsOffAutomaticColourOnATerminalOnly) {
    // Without a value, NO_COLOR is not added to the settings. An empty value does not count, any
    // other does, even "0", and an explicit "always" overrides it.
    const struct {
        std::vector<std::string> args;
        std::optional<std::string> no_color;
        bool coloured;
    } cases[] = {
        {{}, std::nullopt, true},
        {{}, "", true},
        {{}, "1", false},
        {{"--color", "auto"}, "0", false},
        {{"--color", "always"}, "1", true},
    };
    for (const auto& [args, no_color, coloured] : cases) {
        SCOPED_TRACE(testing::PrintToString(args) + " NO_COLOR=" + testing::PrintToString(no_color));
        std::vector<std::string> full = args;
        full.insert(full.end(), {"--exact", "parse_send"});
        Environment environment = terminal("xterm-256color");
        if (no_color) environment["NO_COLOR"] = *no_color;
        const std::string out = run_on_terminal(CLI_PARSE_BIN, full, environment);
        // Proves that the program ran; otherwise an empty output would satisfy the rows without
        // colour.
        EXPECT_NE(out.find("test parse_send ... "), std::string::npos) << out;
        EXPECT_EQ(out.find(green + "ok" + reset) != std::string::npos, coloured) << out;
        // The search above rules out only a green "ok"; this rules out every other escape sequence
        // too.
        if (!coloured) {
            EXPECT_EQ(out.find('\x1b'), std::string::npos) << out;
        }
    }
}

TEST_F(CopiedDescription, NothingIsColouredWhenColourIsOffOrNotPossible) {
    // The "always" row with an unknown terminal has neither a description nor a mintty setting to
    // take sequences from. The last row shows that a listing stays plain even with "always".
    const struct {
        std::vector<std::string> args;
        std::string term;
    } cases[] = {
        {{"--color", "never"}, "xterm-256color"},
        {{"--color", "auto"}, "xterm-256color"},  // standard output is a file here
        {{}, "xterm-256color"},
        {{"--color", "always"}, "no-such-terminal"},
        {{"--color", "always", "--list"}, "xterm-256color"},
    };
    for (const auto& [args, term] : cases) {
        SCOPED_TRACE(testing::PrintToString(args) + " " + term);
        std::vector<std::string> full = args;
        full.insert(full.end(), {"--exact", "parse_send"});
        const auto run = run_program(CLI_PARSE_BIN, full, terminal(term));
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out.find('\x1b'), std::string::npos) << run.out;
        EXPECT_NE(run.out.find("parse_send"), std::string::npos) << run.out;
    }
}

}  // namespace
