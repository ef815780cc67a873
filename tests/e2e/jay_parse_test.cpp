// jay-parse run as a process: which stream gets what, and the exit status.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "tests/e2e/launch.hpp"
#include "tests/e2e/run_program.hpp"

namespace {

using e2e::ProgramRun;

// Each word is passed as one argument, unsplit, as a shell would after quoting.
ProgramRun jay_parse(const std::vector<std::string>& words) {
    return e2e::run_program(JAY_PARSE_BIN, words);
}

// Whole streams are compared, so a stray line on either one fails the test.
TEST(JayParse, PrintsTheRenderingOfAParsedCommand) {
    struct Row {
        std::vector<std::string> words;
        std::string out;
    };
    // In the second row the optional word `from` fills `Some("from")`, while the third leaves it
    // out and expects `None`. The last row shows that `--work` after the message has begun is kept
    // as message text and not refused as an option.
    const Row rows[] = {
        {{"setup", "testid"}, "Setup { id: \"testid\", mode: \"listen\" }\n"},
        {{"ask", "target", "from"}, "Ring { target: \"target\", from: Some(\"from\") }\n"},
        {{"send", "a b"}, "Send { target: \"a b\", from: None, reply_to: None, deferred: false }\n"},
        {{"live", "amend-signoff", "quill", "extra", "--work"},
         "Live { command: AmendSignoff { self_id: \"quill\", message: [\"extra\", \"--work\"] } }\n"},
    };
    for (const auto& [words, out] : rows) {
        SCOPED_TRACE(testing::PrintToString(words));
        const ProgramRun run = jay_parse(words);
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, out);
        EXPECT_EQ(run.err, "");
    }
}

TEST(JayParse, HelpGoesToStandardOutputWithSuccess) {
    // The first element spells out its type because the loop deduces the list's type from it; the
    // bare braces after it are converted to the same type. That first, empty vector runs the
    // program with no words at all, which must also print help.
    for (const auto& words :
         {std::vector<std::string>{}, {"--help"}, {"help"}, {"live"}, {"signoff", "-h"}}) {
        SCOPED_TRACE(testing::PrintToString(words));
        const ProgramRun run = jay_parse(words);
        EXPECT_EQ(run.status, 0);
        // Only the word is looked for, so the help texts can be reworded without touching this
        // test.
        EXPECT_NE(run.out.find("Usage"), std::string::npos) << run.out;
        EXPECT_EQ(run.err, "");
    }
}

TEST(JayParse, RefusalsGoToStandardErrorWithStatusTwo) {
    // The cases range from an unknown subcommand to the byte 0xFF, which can't occur in UTF-8
    // text.
    for (const auto& words : {std::vector<std::string>{"foobar"},
                              {"setup"},
                              {"poll", "myid", "--timeout", "ten"},
                              {"doctor", "--fix=yes"},
                              {"live", "frobnicate"},
                              {"send", "\xff"}}) {
        SCOPED_TRACE(testing::PrintToString(words));
        const ProgramRun run = jay_parse(words);
        EXPECT_EQ(run.status, 2);
        EXPECT_EQ(run.out, "");
        EXPECT_FALSE(run.err.empty());
        EXPECT_EQ(run.err.back(), '\n');
    }
}

// A typo of a subcommand or option: refused as before, with a line naming what was near.
TEST(JayParse, ARefusedTypoNamesTheNearNames) {
    struct Case {
        std::vector<std::string> words;
        std::string first_line;
        std::string hint;
    };
    // An empty `hint` means that no suggestion may be printed.
    for (const Case& c : std::vector<Case>{
             {{"sned"}, R"(error: `jay` has no subcommand named "sned")", R"(did you mean "send"?)"},
             {{"stup"},
              R"(error: `jay` has no subcommand named "stup")",
              R"(did you mean "setup" or "stop"?)"},
             {{"poll", "me", "--timout", "5"},
              R"(error: `jay poll` has no option "--timout")",
              R"(did you mean "--timeout"?)"},
             {{"live", "strat"},
              R"(error: `jay live` has no subcommand named "strat")",
              R"(did you mean "start"?)"},
             // "deliver" and "ask" are hidden aliases, "_psyche-wrapper" a hidden command.
             {{"delivr"}, R"(error: `jay` has no subcommand named "delivr")", ""},
             {{"ak"}, R"(error: `jay` has no subcommand named "ak")", ""},
             {{"_psyche-wraper"}, R"(error: `jay` has no subcommand named "_psyche-wraper")", ""},
         }) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        const ProgramRun run = jay_parse(c.words);
        EXPECT_EQ(run.status, 2);
        // For `sned` the expected start is the error line, the hint line, a blank line and `Usage:
        // `. With an empty hint the blank line must follow the error line directly, so an
        // unexpected suggestion breaks the match.
        EXPECT_TRUE(
            run.err.starts_with(c.first_line + "\n" + (c.hint.empty() ? "" : c.hint + "\n") + "\nUsage: "))
            << run.err;
    }
}

TEST(JayParse, AnUnwritableOutputIsNotASuccess) {
    // Writes to this Linux device fail as if the disk were full; a system without it skips the
    // test.
    if (::access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full here";
    // The shell does the redirection, and the single quotes keep a program path with spaces in one
    // piece.
    const std::string command = std::string("'") + JAY_PARSE_BIN + "' whoami > /dev/full 2>/dev/null";
    const int status = std::system(command.c_str());
    // `system` returns a wait status, not an exit status, and WEXITSTATUS means something only
    // after a normal exit.
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
}

// A reader that went away (`jay-parse setup x | true`) is an unwritable output too: status 1 and a
// word on standard error, not a silent death by SIGPIPE.
TEST(JayParse, AReaderThatWentAwayIsStatusOneWithAMessage) {
    // `launch` puts SIGPIPE back to its default in the child, so the program must deal with the
    // broken pipe by itself. Standard error is still captured.
    const e2e::Ending ending =
        e2e::launch({.program = JAY_PARSE_BIN, .args = {"setup", "testid"}, .out = e2e::Stream::ReaderGone});
    EXPECT_EQ(ending.signal, 0);
    EXPECT_EQ(ending.status, 1);
    EXPECT_EQ(ending.err, "jay-parse: cannot write the output: Broken pipe\n");
}

}  // namespace
