// Checks that end the process or exhaust memory (the fixture's hazards): the process still ends
// as the check made it, but first shows the check's captured output and names the check.
#include <signal.h>

#include <gtest/gtest.h>

#include <string>

#include "tests/e2e/launch.hpp"

namespace {

using e2e::Ending;

const e2e::Environment hazards{{"RUNNER_FIXTURE_HAZARDS", "1"}};

Ending run_hazard(const std::string& name, const std::string& threads = "2") {
    return e2e::launch({.program = RUNNER_FIXTURE_BIN,
                        .args = {"--exact", name, "--test-threads", threads},
                        .environment = hazards});
}

std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

TEST(FatalSignals, TheChecksOutputAndNameComeBeforeTheEnd) {
    const struct {
        std::string check;
        std::string output;
        int signal;
        std::string last_line;
    } rows[] = {
        {"fatal_abort", "written before the abort\n", SIGABRT,
         "error: test 'fatal_abort' ended the process with signal SIGABRT (aborted)\n"},
        {"fatal_null_dereference", "written before the bad access\n", SIGSEGV,
         "error: test 'fatal_null_dereference' ended the process with signal SIGSEGV (invalid memory "
         "reference)\n"},
    };
    for (const auto& [check, output, signal, last_line] : rows) {
        SCOPED_TRACE(check);
        const Ending ending = run_hazard(check);
        EXPECT_EQ(ending.signal, signal) << "the process still ends by the check's signal";
        EXPECT_EQ(ending.out, "\nrunning 1 test\n" + output);
        EXPECT_EQ(ending.err, last_line);
        // One at a time, the check's name is out before it runs.
        const Ending serial = run_hazard(check, "1");
        EXPECT_EQ(serial.signal, signal);
        EXPECT_EQ(serial.out, "\nrunning 1 test\ntest " + check + " ... " + output);
        EXPECT_EQ(serial.err, last_line);
    }
}

TEST(FatalSignals, AStackOverflowIsToldAsSuch) {
    const Ending ending = run_hazard("fatal_stack_overflow");
    EXPECT_EQ(ending.signal, SIGSEGV);
    EXPECT_EQ(ending.out, "\nrunning 1 test\nwritten before the overflow\n");
    EXPECT_EQ(ending.err,
              "error: test 'fatal_stack_overflow' ran out of stack: its stack of 2097152 bytes is too small "
              "(CHECK_MIN_STACK sets the worker stack size, 2097152 bytes by default); "
              "it ended the process with signal SIGSEGV (invalid memory reference)\n");
}

// A stack too small for any check (the variable's smallest values) ends every run the same way,
// with the size that was too small.
TEST(FatalSignals, AWorkerStackTooSmallForTheCheckIsNamed) {
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "the thread sanitizer gives threads more stack than asked for";
#endif
    for (const std::string value : {"0", "1", "16384"}) {
        SCOPED_TRACE(value);
        const Ending ending = e2e::launch({.program = CLI_PARSE_BIN,
                                           .args = {"--exact", "parse_setup"},
                                           .environment = {{"CHECK_MIN_STACK", value}}});
        EXPECT_EQ(ending.signal, SIGSEGV);
        EXPECT_TRUE(ending.err.starts_with("error: test 'parse_setup' ran out of stack: its stack of "))
            << ending.err;
        EXPECT_NE(ending.err.find(" bytes is too small (CHECK_MIN_STACK sets the worker stack size"),
                  std::string::npos)
            << ending.err;
    }
}

// The terminate handler already showed the output; the abort that follows must not show it twice.
TEST(FatalSignals, TerminateShowsTheOutputOnce) {
    const Ending ending =
        e2e::launch({.program = RUNNER_FIXTURE_BIN, .args = {"--exact", "fatal_terminate"}});
    EXPECT_EQ(ending.signal, SIGABRT);
    EXPECT_EQ(occurrences(ending.out, "written before the end\n"), 1u) << ending.out;
    EXPECT_TRUE(ending.err.ends_with(
        "error: test 'fatal_terminate' ended the process with signal SIGABRT (aborted)\n"))
        << ending.err;
}

// Memory that runs out in the worker after the body: the output is handed over without a copy,
// and a failure whose report cannot be made still ends as a failed check, not an abort.
TEST(OutOfMemory, OutsideTheBodyTheRunGoesOn) {
    const Ending passed = run_hazard("oom_after_output");
    EXPECT_EQ(passed.signal, 0);
    EXPECT_EQ(passed.status, 0);
    EXPECT_NE(passed.out.find("test oom_after_output ... ok\n"), std::string::npos) << passed.out;

    const Ending failed = e2e::launch({.program = RUNNER_FIXTURE_BIN,
                                       .args = {"--exact", "oom_while_failing", "--test-threads", "1"},
                                       .environment = hazards});
    EXPECT_EQ(failed.signal, 0);
    EXPECT_EQ(failed.status, 101);
    EXPECT_NE(failed.out.find("test oom_while_failing ... FAILED\n"), std::string::npos) << failed.out;
    EXPECT_NE(failed.out.find("\n---- oom_while_failing stdout ----\n"
                              "note: the runner ran out of memory while running this test outside its body; "
                              "its outcome and output are lost\n"),
              std::string::npos)
        << failed.out;
}

}  // namespace
