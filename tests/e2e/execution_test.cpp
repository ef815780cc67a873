// Whole runs of the check program and the fixture program, compared byte for byte after
// masking elapsed times and thread ids.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tests/e2e/expected_checks.hpp"
#include "tests/e2e/run_program.hpp"

namespace {

using e2e::Environment;
using e2e::ProgramRun;
using e2e::run_program;

// Both environments are passed whole to run_program. A test that needs another variable as well
// spells out its own map, so a change here reaches just the runs that name these constants.
const Environment unstable{{"CHECK_UNSTABLE", "1"}};
const Environment parallel{{"CHECK_THREADS", "4"}};

// Turns a program's output into text that is equal from run to run: "finished in 0.03s" becomes
// "finished in T.TTs", "<0.105s>" becomes "<T.TTTs>" and "' (4711) panicked" becomes "' (TID)
// panicked". The patterns fix the number of decimals, so a changed time format stays unmasked and
// fails the comparison. The thread id needs the quote before it and "panicked" after it, which
// leaves other bracketed text such as "(shuffle seed: 7)" alone.
std::string masked(std::string text) {
    static const std::regex finished("finished in [0-9]+\\.[0-9]{2}s");
    static const std::regex exec_time("<[0-9]+\\.[0-9]{3}s>");
    static const std::regex thread_id("' \\([0-9]+\\) panicked");
    // The fixture's lines move whenever a check is added to it.
    static const std::regex fixture_place("tests/runner_fixture:[0-9]+:[0-9]+");
    // This matches the place as a report's headline writes it, without an extension. A backtrace
    // frame has "runner_fixture.cpp:" and keeps its real line number.
    text = std::regex_replace(text, fixture_place, "tests/runner_fixture:L:C");
    text = std::regex_replace(text, finished, "finished in T.TTs");
    text = std::regex_replace(text, exec_time, "<T.TTTs>");
    return std::regex_replace(text, thread_id, "' (TID) panicked");
}

using e2e::checks_containing;
using e2e::expected_count;
using e2e::passed_counts;

// A reference to the static vector inside expected_checks(), which is built on first call and
// lives until the process exits. Being initialised at namespace scope, it makes the list file get
// read at start-up, before the first test runs.
const std::vector<std::string>& check_names = e2e::expected_checks();
// The count as text, ready to be joined into expected lines such as "running N tests".
const std::string all = std::to_string(expected_count());

// Standard output to a path that cannot take it (/dev/full), or to a pipe nobody reads.
ProgramRun run_with_broken_stdout(const std::vector<std::string>& args, bool closed_pipe) {
    // Standard error goes through a file, which the parent reads once the child has ended. The
    // child opens it without O_CREAT, so the file has to exist before the fork.
    const std::string err_path = e2e::temporary_path("err");
    int pipe_ends[2] = {-1, -1};
    // The read end is closed before the fork, so neither process holds a reader. The child's first
    // write to the pipe then meets a broken pipe at once, with no race against the parent.
    if (closed_pipe && ::pipe(pipe_ends) == 0) ::close(pipe_ends[0]);
    const pid_t child = ::fork();
    if (child == 0) {
        // Opening /dev/full succeeds and each write to it fails with "No space left on device", so
        // the failure appears when the program reports, not when it starts.
        const int out = closed_pipe ? pipe_ends[1] : ::open("/dev/full", O_WRONLY);
        ::dup2(out, 1);
        ::dup2(::open(err_path.c_str(), O_WRONLY | O_TRUNC), 2);
        // execv wants the program's own path first and a null pointer last. It takes char* but
        // does not modify the strings, hence the casts. If it fails, the child leaves with 127,
        // which no caller expects, so a missing binary fails the test.
        std::vector<char*> argv{const_cast<char*>(CLI_PARSE_BIN)};
        for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
        argv.push_back(nullptr);
        ::execv(CLI_PARSE_BIN, argv.data());
        ::_exit(127);
    }
    // The child has its own copy of the write end. With /dev/full no pipe was made, the entry is
    // still -1 and there is nothing to close.
    if (pipe_ends[1] >= 0) ::close(pipe_ends[1]);
    int wait_status = 0;
    ::waitpid(child, &wait_status, 0);
    ProgramRun run;
    // Death by a signal becomes -1, which keeps it apart from the runner's own exit status 101.
    // Nothing is stored in run.out, because the child's standard output was unusable by design.
    run.status = WIFEXITED(wait_status) ? WEXITSTATUS(wait_status) : -1;
    run.err = e2e::read_file(err_path);
    std::remove(err_path.c_str());
    return run;
}

// Takes the report apart by position: a blank line, the "running" line, one line per check, a
// blank line, the summary and a final blank line.
TEST(CheckProgram, AllPassInParallel) {
    const ProgramRun run = run_program(CLI_PARSE_BIN, {}, parallel);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    const std::vector<std::string> lines = e2e::lines_of(masked(run.out));
    const auto count = static_cast<std::ptrdiff_t>(expected_count());
    // The five extra lines are the two before the results and the three after them. This has to be
    // an ASSERT, since the indexing and the iterator range below would run past the end of a
    // shorter report.
    ASSERT_EQ(lines.size(), expected_count() + 5) << run.out;
    EXPECT_EQ(lines[0], "");
    EXPECT_EQ(lines[1], "running " + all + " tests");
    // In completion order, so compared as a set.
    std::set<std::string> results(lines.begin() + 2, lines.begin() + 2 + count);
    // The range holds exactly expected_count() lines, so a check reported twice would push another
    // one out and the sets would differ. That way the set still notices a missing or repeated
    // result.
    std::set<std::string> expected;
    for (const std::string& name : check_names) expected.insert("test " + name + " ... ok");
    EXPECT_EQ(results, expected);
    EXPECT_EQ(lines[expected_count() + 2], "");
    EXPECT_EQ(lines[expected_count() + 3],
              "test result: ok. " + passed_counts(expected_count()) + "; finished in T.TTs");
    EXPECT_EQ(lines[expected_count() + 4], "");
}

TEST(CheckProgram, SelectionCounts) {
    // A plain argument selects by substring: "parse_send" takes 4 checks, but 1 with --exact.
    // --exact applies to --skip too, so "live" skips nothing there, as no check has that whole
    // name. The literal counts 4 and 1 must be updated when a check with "parse_send" in its name
    // is added; the others follow the expectations file.
    const struct {
        std::vector<std::string> args;
        std::string running;
        std::string counts;
    } cases[] = {
        {{"parse_send"}, "running 4 tests", passed_counts(4)},
        {{"--exact", "parse_send"}, "running 1 test", passed_counts(1)},
        {{"--skip", "live"},
         "running " + std::to_string(expected_count() - checks_containing("live")) + " tests",
         passed_counts(expected_count() - checks_containing("live"))},
        {{"--skip", "live", "--exact"}, "running " + all + " tests", passed_counts(expected_count())},
        {{"nothing_is_called_this"}, "running 0 tests", passed_counts(0)},
        {{"--ignored"}, "running 0 tests", passed_counts(0)},
        {{"--include-ignored"}, "running " + all + " tests", passed_counts(expected_count())},
        {{"--bench"},
         "running " + all + " tests",
         "0 passed; 0 failed; " + all + " ignored; 0 measured; 0 filtered out"},
    };
    for (const auto& [args, running, counts] : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        const ProgramRun run = run_program(CLI_PARSE_BIN, args, parallel);
        EXPECT_EQ(run.status, 0);
        // The newline on both sides makes this the complete line, so "running 1 test" cannot pass
        // for "running 1 tests". Just the head and the tail are compared, because four workers
        // finish in no fixed order.
        EXPECT_TRUE(run.out.starts_with("\n" + running + "\n")) << run.out;
        EXPECT_TRUE(masked(run.out).ends_with("\ntest result: ok. " + counts + "; finished in T.TTs\n\n"))
            << run.out;
    }
}

TEST(CheckProgram, SerialRunWritesTheNameBeforeTheResult) {
    // The filter is a substring, so it also picks parse_setup_with_mode. A single worker fixes the
    // order of the results, which lets the whole output be compared as one string.
    const ProgramRun run = run_program(CLI_PARSE_BIN, {"--test-threads", "1", "parse_setup"}, {});
    EXPECT_EQ(masked(run.out),
              "\nrunning 2 tests\n"
              "test parse_setup ... ok\n"
              "test parse_setup_with_mode ... ok\n"
              "\ntest result: ok. " +
                  passed_counts(2) + "; finished in T.TTs\n\n");
}

TEST(CheckProgram, ShuffleIsRepeatableBySeed) {
    // One worker makes the order of the result lines the order in which the checks ran, so the
    // shuffle can be seen in the output. With more workers two runs of the same seed could differ
    // by timing alone.
    const std::vector<std::string> args{"-Xunstable-options", "--shuffle-seed", "7", "--test-threads", "1",
                                        "parse_live"};
    const ProgramRun first = run_program(CLI_PARSE_BIN, args, unstable);
    const ProgramRun second = run_program(CLI_PARSE_BIN, args, unstable);
    // The 15 is the number of checks with "parse_live" in their names and is written out here, so
    // adding or renaming such a check means changing it.
    EXPECT_TRUE(first.out.starts_with("\nrunning 15 tests (shuffle seed: 7)\n")) << first.out;
    EXPECT_EQ(masked(first.out), masked(second.out));
    const ProgramRun plain = run_program(CLI_PARSE_BIN, {"--test-threads", "1", "parse_live"});
    // Index 2 is the first result, after the blank line and the "running" line. A different seed
    // or another set of checks may leave the first one in place, and then this line would fail
    // although the shuffle works.
    EXPECT_NE(e2e::lines_of(first.out)[2], e2e::lines_of(plain.out)[2])
        << "seed 7 happens to move the first check";
}

TEST(CheckProgram, Listing) {
    const ProgramRun pretty = run_program(CLI_PARSE_BIN, {"--list"});
    const std::string& expected = e2e::expected_listing();
    // The default format is the terse listing plus a blank line and a total. Names and order are
    // compared exactly, so a renamed, added or moved check fails here until the expectations file
    // is rewritten.
    EXPECT_EQ(pretty.out, expected + "\n" + all + " tests, 0 benchmarks\n");
    EXPECT_EQ(pretty.status, 0);

    const ProgramRun terse = run_program(CLI_PARSE_BIN, {"--list", "--format", "terse"});
    EXPECT_EQ(terse.out, expected);

    const ProgramRun none = run_program(CLI_PARSE_BIN, {"--list", "matches_nothing"});
    // With nothing listed, the blank line before the total is left out as well.
    EXPECT_EQ(none.out, "0 tests, 0 benchmarks\n");
}

TEST(CheckProgram, LogFileOfAnAllPassRun) {
    const std::string log = e2e::temporary_path("log");
    // Old contents are put in place first so that a runner which appended to the log, or left it
    // untouched, would be caught.
    e2e::write_file(log, "old contents that must go\n");
    const ProgramRun run = run_program(CLI_PARSE_BIN, {"--logfile", log}, parallel);
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> lines = e2e::lines_of(e2e::read_file(log));
    std::set<std::string> expected;
    for (const std::string& name : check_names) expected.insert("ok " + name);
    // The set below would hide a line written twice, so the number of lines is checked on its own.
    EXPECT_EQ(lines.size(), expected_count());
    EXPECT_EQ(std::set<std::string>(lines.begin(), lines.end()), expected);
    std::remove(log.c_str());

    // The folder does not exist, so the log cannot be created. The run must end with the error and
    // status 101 instead of going on without a log.
    const ProgramRun unwritable = run_program(CLI_PARSE_BIN, {"--logfile", "/nonexistent/dir/log"});
    EXPECT_EQ(unwritable.status, 101);
    EXPECT_EQ(unwritable.err,
              "error: io error when listing tests: /nonexistent/dir/log: No such file or directory\n");
}

TEST(CheckProgram, UnusableThreadCountStopsBeforeAnyOutput) {
    // Zero, a word, a negative number and a variable that is set but empty. The last shows that an
    // empty value is an error and does not count as unset.
    for (const std::string value : {"0", "abc", "-1", ""}) {
        SCOPED_TRACE(value);
        const ProgramRun run = run_program(CLI_PARSE_BIN, {}, {{"CHECK_THREADS", value}});
        EXPECT_EQ(run.status, 101);
        EXPECT_EQ(run.out, "");
        // The value is joined into the pattern unescaped. That works for these four, which hold no
        // special regex characters; a value such as "1.5" or "+" would need escaping.
        const std::regex report(
            "\nthread 'main' \\([0-9]+\\) panicked at "
            "runner/options/environment_reading\\.cpp:[0-9]+:[0-9]+:\n"
            "CHECK_THREADS is `" +
            value +
            "`, should be a positive integer\\.\n"
            "note: run with `CHECK_BACKTRACE=1` environment variable to display a backtrace\n");
        EXPECT_TRUE(std::regex_match(run.err, report)) << run.err;
    }
    const ProgramRun listing = run_program(CLI_PARSE_BIN, {"--list"}, {{"CHECK_THREADS", "0"}});
    EXPECT_EQ(listing.status, 0) << "a listing needs no workers";
}

// Every stop of the runner names its place by the file's path in the project, with no folder of
// the machine that built it.
TEST(CheckProgram, RunnerStopsNameTheirPlaceInTheProject) {
    const struct {
        std::vector<std::string> args;
        Environment environment;
        std::string place;
    } stops[] = {
        {{"-X", "unstable-options"},
         {{"CHECK_UNSTABLE", "1"}, {"CHECK_SHUFFLE_SEED", "abc"}},
         "runner/options/environment_reading.cpp"},
        {{"-X", "unstable-options", "--report-time"},
         {{"CHECK_UNSTABLE", "1"}, {"CHECK_TIME_DOC", "5"}},
         "runner/options/environment_reading.cpp"},
        {{}, {{"CHECK_THREADS", "x"}}, "runner/options/environment_reading.cpp"},
    };
    for (const auto& [args, environment, place] : stops) {
        SCOPED_TRACE(place);
        const ProgramRun run = run_program(CLI_PARSE_BIN, args, environment);
        EXPECT_EQ(run.status, 101);
        // The place must follow "panicked at " directly and regex_match covers the whole of
        // standard error, so a folder in front of the path fails the test. The numbers must start
        // with 1 to 9, which rules out a line or column of 0.
        const std::regex located("\nthread 'main' \\([0-9]+\\) panicked at " + place +
                                 ":[1-9][0-9]*:[1-9][0-9]*:\n[^\n]+\nnote: [^\n]+\n");
        EXPECT_TRUE(std::regex_match(run.err, located)) << run.err;
    }
}

TEST(CheckProgram, BacktraceVariableReplacesTheHint) {
    const ProgramRun run = run_program(CLI_PARSE_BIN, {}, {{"CHECK_THREADS", "x"}, {"CHECK_BACKTRACE", "1"}});
    EXPECT_EQ(run.status, 101);
    // The hint tells the user to set the variable, so it has to go once the variable is set and
    // the trace stands in its place.
    EXPECT_EQ(run.err.find("note: run with"), std::string::npos);
    EXPECT_NE(run.err.find("stack backtrace:\n"), std::string::npos) << run.err;
    // Readable frames: the function, then its file and line.
    const std::regex main_frame("\n +[0-9]+: main\n +at [^\n]*checks/cli_parse\\.cpp:[0-9]+\n");
    // A search is enough here, as the other frames depend on the build and the system libraries.
    // In contrast to the panic's own place, a frame's path may have folders in front of it.
    EXPECT_TRUE(std::regex_search(run.err, main_frame)) << run.err;
}

TEST(CheckProgram, ArgumentThatIsNotUtf8StopsBeforeAnything) {
    // The byte 0xFF cannot occur in UTF-8. The report shows it as the replacement character
    // U+FFFD, whose UTF-8 bytes are EF BF BD, so the message itself stays valid text.
    const ProgramRun run = run_program(CLI_PARSE_BIN, {"parse_\xff"});
    EXPECT_EQ(run.status, 101);
    EXPECT_EQ(run.out, "");
    EXPECT_TRUE(run.err.starts_with("\nthread 'main' (")) << run.err;
    EXPECT_NE(run.err.find("called value() on a failed result: argument \"parse_\xEF\xBF\xBD\" is "
                           "not valid Unicode\n"),
              std::string::npos)
        << run.err;
}

TEST(CheckProgram, UnwritableReportIsAnIoError) {
    const ProgramRun full = run_with_broken_stdout({}, false);
    EXPECT_EQ(full.status, 101);
    EXPECT_EQ(full.err, "error: io error when listing tests: No space left on device\n");
    const ProgramRun listing = run_with_broken_stdout({"--list"}, false);
    EXPECT_EQ(listing.status, 101);
    EXPECT_EQ(listing.err, "error: io error when listing tests: No space left on device\n");
    // SIGPIPE ends a process by default, and the helper would return that as -1. Status 101
    // together with the "Broken pipe" text shows that the failed write came back as an error the
    // program could report.
    const ProgramRun closed = run_with_broken_stdout({}, true);
    EXPECT_EQ(closed.status, 101) << "a closed pipe must not kill the process silently";
    EXPECT_EQ(closed.err, "error: io error when listing tests: Broken pipe\n");
}

// The fixture grows as tests need more synthetic checks; "filtered out" counts follow it.
std::string fixture_filtered_out(std::size_t selected) {
    // The terse listing has one line per check, so its line count is the total. The static runs
    // the fixture for it once per test process. With a total of 40, a selection of 2 gives "38
    // filtered out"; `selected` must not exceed the total, or the unsigned subtraction wraps
    // around.
    static const std::size_t total = [] {
        const ProgramRun listing = run_program(RUNNER_FIXTURE_BIN, {"--list", "--format", "terse"});
        return e2e::lines_of(listing.out).size();
    }();
    return std::to_string(total - selected) + " filtered out";
}

// Written in masked form, with TID and L:C, so it can be compared just with text that has been
// through masked().
const std::string equality_report =
    "\nthread 'fail_equality' (TID) panicked at tests/runner_fixture:L:C:\n"
    "assertion `left == right` failed\n"
    "  left: 300\n"
    " right: 500\n";
const std::string hint = "note: run with `CHECK_BACKTRACE=1` environment variable to display a backtrace\n";

TEST(FixtureProgram, OneFailure) {
    // --exact applies to both names, so the selection is two checks and the "filtered out" count
    // below is taken from 2. The check's own line "about to compare" comes before its report in
    // the captured block, and standard error stays empty because the report is captured too.
    const ProgramRun run =
        run_program(RUNNER_FIXTURE_BIN, {"--exact", "fail_equality", "pass_plain", "--test-threads", "1"});
    EXPECT_EQ(run.status, 101);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(masked(run.out),
              "\nrunning 2 tests\n"
              "test fail_equality ... FAILED\n"
              "test pass_plain ... ok\n"
              "\nfailures:\n"
              "\n---- fail_equality stdout ----\n"
              "about to compare\n" +
                  equality_report + hint +
                  "\n"
                  "\nfailures:\n"
                  "    fail_equality\n"
                  "\ntest result: FAILED. 1 passed; 1 failed; 0 ignored; 0 measured; " +
                  fixture_filtered_out(2) + "; finished in T.TTs\n\n");
}

// A check's report is written on its worker, which reads no environment: the request must
// reach it all the same.
TEST(FixtureProgram, BacktraceVariableReachesReportsOnWorkers) {
    const ProgramRun run =
        run_program(RUNNER_FIXTURE_BIN, {"--exact", "fail_equality"}, {{"CHECK_BACKTRACE", "1"}});
    EXPECT_EQ(run.status, 101);
    // The trace follows the last line of the report directly, where the hint would otherwise be.
    // It is looked for in standard output, since a check's report is part of its captured output.
    EXPECT_NE(run.out.find(" right: 500\nstack backtrace:\n"), std::string::npos) << run.out;
    EXPECT_EQ(run.out.find("note: run with"), std::string::npos) << run.out;
}

// The trace of a failed assertion starts in the check: its function, its file and the line of
// the assertion, with no frame of the assertion itself or of the runner that called the check.
TEST(FixtureProgram, BacktraceStartsAtTheCheck) {
    // The expected line number is worked out from the fixture's source, so the test keeps up when
    // checks are added above this one. It relies on the exact text of the function's first line
    // and on the first assert_equal call after it.
    const std::string source = e2e::read_file(E2E_DATA_DIR "/../../runner_fixture.cpp");
    const std::size_t body = source.find("BodyOutcome fail_equality() {");
    const std::size_t call = source.find("runner::assert_equal(", body);
    ASSERT_NE(body, std::string::npos);
    ASSERT_NE(call, std::string::npos);
    const auto line =
        std::count(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(call), '\n') + 1;

    const ProgramRun run =
        run_program(RUNNER_FIXTURE_BIN, {"--exact", "fail_equality"}, {{"CHECK_BACKTRACE", "1"}});
    EXPECT_EQ(run.status, 101);
    // Frame 0 has to be the check itself. The output is left unmasked because the real line number
    // is what is being tested.
    const std::regex check_first(
        " right: 500\nstack backtrace:\n +0: [^\n]*fail_equality[^\n]*\n +at [^\n]*"
        "tests/runner_fixture\\.cpp:" +
        std::to_string(line) + "\n");
    EXPECT_TRUE(std::regex_search(run.out, check_first)) << run.out;
    // These are files of the runner. None of them may show up anywhere in the output, neither
    // above the check's frame nor below it.
    for (const char* runner_frame : {"assertions.hpp", "workers.cpp", "failure_report.cpp"}) {
        EXPECT_EQ(run.out.find(runner_frame), std::string::npos) << runner_frame << " in\n" << run.out;
    }
}

TEST(FixtureProgram, TerseFailureAfterTenPasses) {
    const ProgramRun run =
        run_program(RUNNER_FIXTURE_BIN, {"--format", "terse", "--test-threads", "1", "terse"});
    EXPECT_EQ(run.status, 101);
    // terse_11_fails makes the same comparison as fail_equality, so its report differs only in the
    // name. The 13 is the length of "fail_equality".
    std::string report = equality_report;
    report.replace(report.find("fail_equality"), 13, "terse_11_fails");
    // Ten dots fill a row, which then gets its "10/12" count. The failure takes a line of its own
    // and the twelfth check starts a new row. The newline that gives a blank line before
    // "failures:" in the other format merely ends that row here.
    EXPECT_EQ(masked(run.out),
              "\nrunning 12 tests\n"
              ".......... 10/12\n"
              "terse_11_fails --- FAILED\n"
              ".\n"
              "failures:\n"
              "\n---- terse_11_fails stdout ----\n"
              "about to compare\n" +
                  report + hint +
                  "\n"
                  "\nfailures:\n"
                  "    terse_11_fails\n"
                  "\ntest result: FAILED. 11 passed; 1 failed; 0 ignored; 0 measured; " +
                  fixture_filtered_out(12) + "; finished in T.TTs\n\n");
}

TEST(FixtureProgram, ShouldFailFormsAndPayloads) {
    // The three substrings select seven checks, which gives the "2 passed; 5 failed" below. A
    // should-panic check passes when its body fails and, if it names a text, when the failure
    // contains that text. A body that returns normally, a different text or a payload that is not
    // text makes it fail.
    const ProgramRun run =
        run_program(RUNNER_FIXTURE_BIN, {"--test-threads", "1", "should_fail", "returned", "std_exc"});
    EXPECT_EQ(run.status, 101);
    const std::string out = masked(run.out);
    // Each fragment is looked for on its own, so the order of the blocks is not tested. The search
    // runs on the masked text, and a new fragment must use TID and L:C too.
    for (const char* line : {
             "test fail_returned_text ... FAILED\n",
             "test fail_std_exception ... FAILED\n",
             "test should_fail_fails - should panic ... ok\n",
             "test should_fail_passes - should panic ... FAILED\n",
             "test should_fail_text_found - should panic ... ok\n",
             "test should_fail_text_missing - should panic ... FAILED\n",
             "test should_fail_text_non_text - should panic ... FAILED\n",
             // A returned failure text and an exception are reported at the check's own place.
             "\nthread 'fail_returned_text' (TID) panicked at tests/runner_fixture:L:C:\n"
             "returned as a failure\n",
             "panicked at tests/runner_fixture:L:C:\nout of range somewhere\n",
             "\n---- should_fail_passes stdout ----\n"
             "note: test did not panic as expected at tests/runner_fixture:L:C\n",
             "failing as expected\n"
             "note: panic did not contain expected string\n"
             "      panic message: \"failing as expected\"\n"
             " expected substring: \"a \\\"quoted\\\" text\"\n",
             "note: expected panic with string value,\n"
             " found non-string value: `int`\n"
             "     expected substring: \"anything\"\n",
             "test result: FAILED. 2 passed; 5 failed;",
         }) {
        EXPECT_NE(out.find(line), std::string::npos) << line << "\nin:\n" << out;
    }
}

TEST(FixtureProgram, IgnoredChecks) {
    const ProgramRun run = run_program(RUNNER_FIXTURE_BIN, {"--test-threads", "1", "ignored"});
    // Ignored checks do not count as failures, so the run ends with 0 even though nothing passed.
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(masked(run.out),
              "\nrunning 2 tests\n"
              "test ignored_plain ... ignored\n"
              "test ignored_with_reason ... ignored, not on this machine\n"
              "\ntest result: ok. 0 passed; 0 failed; 2 ignored; 0 measured; " +
                  fixture_filtered_out(2) + "; finished in T.TTs\n\n");
    const std::string log = e2e::temporary_path("log");
    run_program(RUNNER_FIXTURE_BIN, {"ignored", "--logfile", log, "--test-threads", "1"});
    // In the log the reason stands between the outcome and the name, while on screen it comes
    // last. A single worker keeps the two lines in a fixed order.
    EXPECT_EQ(e2e::read_file(log),
              "ignored ignored_plain\nignored: not on this machine ignored_with_reason\n");
    std::remove(log.c_str());
}

TEST(FixtureProgram, CapturedOutputStaysWithItsCheck) {
    const ProgramRun shown =
        run_program(RUNNER_FIXTURE_BIN, {"--show-output", "pass_", "--test-threads", "1"}, parallel);
    EXPECT_EQ(shown.err, "");
    // Output printed by a thread that the check started must appear under that check's name, not
    // be lost or reach the console.
    EXPECT_NE(shown.out.find("\n---- pass_helper_thread_output stdout ----\n"
                             "from the helper thread\n\n"),
              std::string::npos)
        << shown.out;
    // Both streams share one block, in the order they were written, although its heading says
    // "stdout". That is also why standard error had to be empty above.
    EXPECT_NE(shown.out.find("\n---- pass_printing stdout ----\n"
                             "to standard output\nto standard error\n\n"),
              std::string::npos)
        << shown.out;

    // Straight to the console, where it lands in the middle of the report's line.
    const ProgramRun uncaptured =
        run_program(RUNNER_FIXTURE_BIN, {"--no-capture", "--test-threads", "1", "--exact", "pass_printing"});
    EXPECT_NE(uncaptured.out.find("test pass_printing ... to standard output\nok\n"), std::string::npos)
        << uncaptured.out;
    // Without capture the two streams stay apart, so this text reaches the process's real standard
    // error and is missing from the report.
    EXPECT_EQ(uncaptured.err, "to standard error\n");
}

// Uncaptured output is held back only as a console's own buffering would: every line arrives
// whole, none is lost, and what the check left open arrives before its result.
TEST(FixtureProgram, UncapturedLinesOfTwoThreadsArriveWholeAndBeforeTheResult) {
    const ProgramRun run =
        run_program(RUNNER_FIXTURE_BIN,
                    {"--no-capture", "--test-threads", "1", "--exact", "uncaptured_lines_from_threads"},
                    {{"RUNNER_FIXTURE_HAZARDS", "1"}});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::string prefix = "test uncaptured_lines_from_threads ... ";
    const std::size_t first = run.out.find(prefix);
    ASSERT_NE(first, std::string::npos) << run.out;
    // The check leaves "tail" without a newline, and the result "ok" follows it directly. Finding
    // "tailok" shows that the open line was written out before the result.
    const std::size_t end = run.out.find("tailok\n", first);
    ASSERT_NE(end, std::string::npos) << "the open line comes before the result";
    // Cuts out what lies between the name and the open line, leaving complete lines such as
    // "worker 0" and "helper 0".
    std::istringstream lines(run.out.substr(first + prefix.size(), end - first - prefix.size()));
    // Holds the next number due from each thread. The threads may interleave in any way, but the
    // lines of one thread must count up from 0 without a gap.
    std::map<std::string, int> next{{"worker", 0}, {"helper", 0}};
    for (std::string line; std::getline(lines, line);) {
        const std::size_t space = line.find(' ');
        ASSERT_NE(space, std::string::npos) << "a broken line: " << line;
        const std::string who = line.substr(0, space);
        ASSERT_TRUE(next.contains(who)) << "a broken line: " << line;
        ASSERT_EQ(line.substr(space + 1), std::to_string(next[who]++)) << "a broken or lost line";
    }
    EXPECT_EQ(next["worker"], 2000);
    EXPECT_EQ(next["helper"], 2000);
}

TEST(FixtureProgram, FatalEndShowsTheCapturedOutputFirst) {
    const ProgramRun run = run_program(RUNNER_FIXTURE_BIN, {"--exact", "fatal_terminate"});
    // The missing exit status shows that the end was not turned into an ordinary failed check. The
    // captured text must still be there, though no result line could be printed for it.
    EXPECT_EQ(run.status, -1) << "ended by a signal";
    EXPECT_NE(run.out.find("written before the end\n"), std::string::npos) << run.out;
}

TEST(FixtureProgram, FailFastReportsNothingAfterTheFirstFailure) {
    const Environment environment{{"CHECK_UNSTABLE", "1"}};
    const ProgramRun serial =
        run_program(RUNNER_FIXTURE_BIN, {"-Xunstable-options", "--fail-fast", "--test-threads", "1", "terse"},
                    environment);
    EXPECT_EQ(serial.status, 101);
    EXPECT_NE(serial.out.find("test terse_11_fails ... FAILED\n\nfailures:"), std::string::npos);
    EXPECT_EQ(serial.out.find("terse_12"), std::string::npos);
    // Twelve checks are selected but just 10 + 1 are counted: terse_12 was not run and appears in
    // no count. "Filtered out" still goes by the selection of 12.
    EXPECT_NE(masked(serial.out)
                  .find("test result: FAILED. 10 passed; 1 failed; 0 ignored; "
                        "0 measured; " +
                        fixture_filtered_out(12)),
              std::string::npos);

    // The slow check is still asleep when the failure arrives: abandoned, never reported.
    const ProgramRun parallel_run = run_program(RUNNER_FIXTURE_BIN,
                                                {"-Xunstable-options", "--fail-fast", "--test-threads", "2",
                                                 "--exact", "slow_sleeps", "fail_equality"},
                                                environment);
    EXPECT_EQ(parallel_run.status, 101);
    // Two workers let both checks run at once. This depends on slow_sleeps sleeping longer than
    // fail_equality needs to fail; otherwise its result would be reported first.
    EXPECT_EQ(parallel_run.out.find("slow_sleeps"), std::string::npos) << parallel_run.out;
    EXPECT_NE(parallel_run.out.find("test result: FAILED. 0 passed; 1 failed;"), std::string::npos);
}

TEST(FixtureProgram, TimeLimitFailures) {
    const ProgramRun run =
        run_program(RUNNER_FIXTURE_BIN,
                    {"-Xunstable-options", "--ensure-time", "--test-threads", "1", "--exact", "slow_sleeps"},
                    {{"CHECK_UNSTABLE", "1"}, {"CHECK_TIME_INTEGRATION", "10,100"}});
    EXPECT_EQ(run.status, 101);
    // The failure comes from the time limit, so there is no captured output to show. The first
    // heading therefore has nothing under it and the second one lists the name.
    EXPECT_EQ(masked(run.out),
              "\nrunning 1 test\n"
              "test slow_sleeps ... FAILED (time limit exceeded) <T.TTTs>\n"
              "\nfailures (time limit exceeded):\n"
              "\nfailures (time limit exceeded):\n"
              "    slow_sleeps\n"
              "\ntest result: FAILED. 0 passed; 1 failed; 0 ignored; 0 measured; " +
                  fixture_filtered_out(1) + "; finished in T.TTs\n\n");

    const ProgramRun terse =
        run_program(RUNNER_FIXTURE_BIN,
                    {"-Xunstable-options", "--ensure-time", "--format", "terse", "--exact", "slow_sleeps"},
                    {{"CHECK_UNSTABLE", "1"}, {"CHECK_TIME_INTEGRATION", "10,100"}});
    // The terse format drops the reason and leaves both lists empty, so the progress line is the
    // one place that names the check. ends_with leaves the start of the output out of the
    // comparison.
    EXPECT_TRUE(
        masked(terse.out).ends_with("slow_sleeps --- FAILED\n"
                                    "\nfailures:\n"
                                    "\nfailures:\n"
                                    "\ntest result: FAILED. 0 passed; 1 failed; 0 ignored; "
                                    "0 measured; " +
                                    fixture_filtered_out(1) + "; finished in T.TTs\n\n"))
        << terse.out;
}

}  // namespace
