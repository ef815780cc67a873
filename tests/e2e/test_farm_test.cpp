// The environment a test farm sets for the programs it runs, each variable driven on its own:
// shards of the selection, a JUnit file besides the console report, the premature-exit marker
// and the filter.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "tests/e2e/expected_checks.hpp"
#include "tests/e2e/run_program.hpp"

namespace {

using e2e::Environment;
using e2e::ProgramRun;
using e2e::run_program;

// Puts fixed text in place of the two parts of a report that change from run to run, so that whole
// reports can be compared: "finished in 0.03s" becomes "finished in T.TTs", and "' (4711)
// panicked" becomes "' (TID) panicked".
std::string masked(std::string text) {
    static const std::regex finished("finished in [0-9]+\\.[0-9]{2}s");
    // Starts at the quote that closes the thread's name, so a number in brackets elsewhere in the
    // output stays as it is.
    static const std::regex thread_id("' \\([0-9]+\\) panicked");
    text = std::regex_replace(text, finished, "finished in T.TTs");
    return std::regex_replace(text, thread_id, "' (TID) panicked");
}

// A path where nothing is yet: the test sees the runner create it.
std::string fresh_path(std::string_view stem) {
    std::string path = e2e::temporary_path(stem);
    // The result is ignored: having no file to remove is just as good.
    std::remove(path.c_str());
    return path;
}

// Takes the names from lines such as "test parse_send_deferred ... ok", in the order of the
// report. The pattern must fit the whole line, so a check with any other result is left out.
std::vector<std::string> passed_checks(const std::string& report) {
    static const std::regex passed("^test (.+) \\.\\.\\. ok$");
    std::vector<std::string> names;
    for (const std::string& line : e2e::lines_of(report)) {
        std::smatch match;
        if (std::regex_match(line, match, passed)) names.push_back(match[1]);
    }
    return names;
}

// The plain run gives the reference; the shares of all shards are then merged and compared with
// it. Duplicates are kept in the merged list, so a check run by two shards fails the comparison
// just as a lost one does.
TEST(TestFarm, ShardsTogetherHoldTheSelectionOnce) {
    std::vector<std::string> selection = passed_checks(run_program(CLI_PARSE_BIN, {"parse_"}).out);
    // Stops here if the reference itself is wrong, since shards compared with an empty selection
    // would prove nothing.
    ASSERT_EQ(selection.size(), e2e::checks_containing("parse_"));
    std::sort(selection.begin(), selection.end());
    // One shard must equal the plain run. Where shards outnumber the checks, some shares are
    // empty, and those runs must still exit with 0.
    for (const int shards : {1, 2, 3, 50}) {
        std::vector<std::string> union_of_shards;
        for (int index = 0; index < shards; ++index) {
            SCOPED_TRACE(std::to_string(index) + " of " + std::to_string(shards));
            // A new path for each shard, so that a file from an earlier run cannot satisfy the
            // existence check.
            const std::string status_file = fresh_path("shard_status");
            const ProgramRun run = run_program(CLI_PARSE_BIN, {"parse_"},
                                               {{"TEST_TOTAL_SHARDS", std::to_string(shards)},
                                                {"TEST_SHARD_INDEX", std::to_string(index)},
                                                {"TEST_SHARD_STATUS_FILE", status_file}});
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_TRUE(std::filesystem::exists(status_file)) << "the farm learns that shards are honoured";
            std::remove(status_file.c_str());
            const std::vector<std::string> share = passed_checks(run.out);
            // The summary must count exactly the names listed above it, which ties the total to
            // this shard's share and not to the whole selection.
            EXPECT_TRUE(masked(run.out).ends_with("\ntest result: ok. " + e2e::passed_counts(share.size()) +
                                                  "; finished in T.TTs\n\n"))
                << run.out;
            union_of_shards.insert(union_of_shards.end(), share.begin(), share.end());
        }
        // Merging went shard by shard, so the order differs from the reference until both are
        // sorted.
        std::sort(union_of_shards.begin(), union_of_shards.end());
        EXPECT_EQ(union_of_shards, selection) << shards << " shards";
    }
}

// The filter selects four checks; with two shards, index 1 gets those at positions 1 and 3,
// counted from 0. The single test thread keeps the report in selection order, so the text can be
// compared whole.
TEST(TestFarm, ShardTakesEveryNthCheckOfTheSelectionOrder) {
    const ProgramRun run = run_program(CLI_PARSE_BIN, {"--test-threads", "1", "parse_send"},
                                       {{"TEST_TOTAL_SHARDS", "2"}, {"TEST_SHARD_INDEX", "1"}});
    EXPECT_EQ(masked(run.out),
              "\nrunning 2 tests\n"
              "test parse_send_deferred ... ok\n"
              "test parse_send_without_from ... ok\n"
              "\ntest result: ok. " +
                  e2e::passed_counts(2) + "; finished in T.TTs\n\n");
}

TEST(TestFarm, UnusableVariablesStopTheRunner) {
    // The index runs from 0 to the total less one, so 3 of 3 is already out of range. An empty
    // index counts as set and is refused as a bad number, not as a missing variable. The byte 0xFF
    // is shown as the UTF-8 form of U+FFFD.
    const struct {
        Environment variables;
        std::string message;
    } cases[] = {
        {{{"TEST_TOTAL_SHARDS", "0"}, {"TEST_SHARD_INDEX", "0"}},
         "TEST_TOTAL_SHARDS is `0`, should be a positive integer."},
        {{{"TEST_TOTAL_SHARDS", "two"}, {"TEST_SHARD_INDEX", "0"}},
         "TEST_TOTAL_SHARDS is `two`, should be a positive integer."},
        {{{"TEST_TOTAL_SHARDS", "3"}, {"TEST_SHARD_INDEX", "3"}},
         "TEST_SHARD_INDEX is `3`, should be a number from 0 to 2 (TEST_TOTAL_SHARDS is 3)."},
        {{{"TEST_TOTAL_SHARDS", "3"}, {"TEST_SHARD_INDEX", "-1"}},
         "TEST_SHARD_INDEX is `-1`, should be a number from 0 to 2 (TEST_TOTAL_SHARDS is 3)."},
        {{{"TEST_TOTAL_SHARDS", "3"}, {"TEST_SHARD_INDEX", ""}},
         "TEST_SHARD_INDEX is ``, should be a number from 0 to 2 (TEST_TOTAL_SHARDS is 3)."},
        {{{"TEST_SHARD_INDEX", "0"}},
         "TEST_SHARD_INDEX is set but TEST_TOTAL_SHARDS is not; a shard needs both."},
        {{{"TEST_TOTAL_SHARDS", "2"}},
         "TEST_TOTAL_SHARDS is set but TEST_SHARD_INDEX is not; a shard needs both."},
        {{{"TESTBRIDGE_TEST_ONLY", "parse_\xff"}},
         "TESTBRIDGE_TEST_ONLY is `parse_\xEF\xBF\xBD`, should be valid UTF-8."},
    };
    for (const auto& [variables, message] : cases) {
        SCOPED_TRACE(message);
        const ProgramRun run = run_program(CLI_PARSE_BIN, {}, variables);
        EXPECT_EQ(run.status, 101);
        EXPECT_EQ(run.out, "");
        // Only the start is compared, because a thread number that varies follows the bracket.
        EXPECT_TRUE(run.err.starts_with("\nthread 'main' (")) << run.err;
        // The message must fill a line of its own after one ending in a colon; the rest of that
        // earlier line is left open.
        EXPECT_NE(run.err.find(":\n" + message + "\n"), std::string::npos) << run.err;
    }
}

// The variable acts as one more alternative filter: parse_send alone selects four checks, and
// parse_stash on the command line raises that to six. With --exact the variable's value must be a
// full name too, which leaves one.
TEST(TestFarm, FilterVariableJoinsTheCommandLineFilters) {
    const struct {
        std::vector<std::string> args;
        std::string counts;
    } cases[] = {
        {{}, e2e::passed_counts(4)},
        {{"--exact"}, e2e::passed_counts(1)},
        {{"parse_stash"}, e2e::passed_counts(6)},
    };
    for (const auto& [args, counts] : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        const ProgramRun run = run_program(CLI_PARSE_BIN, args, {{"TESTBRIDGE_TEST_ONLY", "parse_send"}});
        EXPECT_EQ(run.status, 0);
        EXPECT_TRUE(masked(run.out).ends_with("\ntest result: ok. " + counts + "; finished in T.TTs\n\n"))
            << run.out;
    }
}

const std::string schema = std::string(E2E_DATA_DIR) + "/junit-10.xsd";

// Evaluates an XPath expression with xmllint and returns the printed value without its final
// newline, if there is one. A failing xmllint is recorded but does not end the test, so the caller
// still compares whatever was printed.
std::string xpath(const std::string& file, const std::string& expression) {
    const ProgramRun lint = run_program("xmllint", {"--xpath", expression, file});
    EXPECT_EQ(lint.status, 0) << lint.err;
    std::string value = lint.out;
    if (value.ends_with('\n')) value.pop_back();
    return value;
}

// Runs the same checks with and without the variable. The fatal_ checks are skipped because they
// would end the process before its report is complete.
TEST(TestFarm, JunitFileBesideAnUnchangedConsoleReport) {
    // Serial, so both runs report in the same order; no unstable options are open.
    const std::vector<std::string> args{"--test-threads", "1", "--skip", "fatal_"};
    const std::string file = fresh_path("junit_file");
    const ProgramRun plain = run_program(RUNNER_FIXTURE_BIN, args);
    const ProgramRun farm = run_program(RUNNER_FIXTURE_BIN, args, {{"XML_OUTPUT_FILE", file}});
    // The fixture's failing checks make 101 the expected status here; it does not mean the file
    // could not be written.
    EXPECT_EQ(farm.status, 101);
    EXPECT_EQ(farm.status, plain.status);
    EXPECT_EQ(masked(farm.out), masked(plain.out));
    EXPECT_EQ(masked(farm.err), masked(plain.err));

    const ProgramRun lint = run_program("xmllint", {"--noout", "--schema", schema, file});
    EXPECT_EQ(lint.status, 0) << lint.err << e2e::read_file(file);
    const std::vector<std::string> lines = e2e::lines_of(plain.out);
    // Counts the failures from the console report, so a failing check added to the fixture needs
    // no change here.
    const auto failed = std::count_if(lines.begin(), lines.end(),
                                      [](const std::string& line) { return line.ends_with(" ... FAILED"); });
    // Guards the next comparison, which would prove little if nothing had failed.
    EXPECT_GT(failed, 1);
    EXPECT_EQ(xpath(file, "string(//testsuite/@failures)"), std::to_string(failed));
    EXPECT_EQ(xpath(file, "count(//testcase[@name='fail_equality']/failure)"), "1");
    // Real times, not the zeros of a run that measures nothing.
    EXPECT_EQ(xpath(file, "boolean(//testcase[@name='slow_sleeps']/@time >= 0.5)"), "true");
    std::remove(file.c_str());
}

// The path is tried before the checks start: standard output stays empty, without even the
// "running" line.
TEST(TestFarm, UnwritableJunitFileStopsBeforeAnyCheck) {
    const ProgramRun run = run_program(CLI_PARSE_BIN, {}, {{"XML_OUTPUT_FILE", "/nonexistent/report.xml"}});
    EXPECT_EQ(run.status, 101);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err,
              "error: io error when listing tests: /nonexistent/report.xml: No such file or directory\n");
}

// A failed check is still an orderly end, so its marker goes. The fatal case also proves that a
// marker is written at all, which the other three cases could not show.
TEST(TestFarm, PrematureExitMarkerStaysOnlyWhenTheProcessDies) {
    const struct {
        std::vector<std::string> args;
        int status;
        bool marker_left;
    } cases[] = {
        {{"--exact", "pass_plain"}, 0, false},
        {{"--exact", "fail_equality"}, 101, false},
        {{"--list"}, 0, false},
        {{"--exact", "fatal_terminate"}, -1, true},
    };
    for (const auto& [args, status, marker_left] : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        const std::string marker = fresh_path("premature_exit");
        const ProgramRun run = run_program(RUNNER_FIXTURE_BIN, args, {{"TEST_PREMATURE_EXIT_FILE", marker}});
        EXPECT_EQ(run.status, status);
        EXPECT_EQ(std::filesystem::exists(marker), marker_left);
        // Needed for the fatal case, whose marker is still there.
        std::remove(marker.c_str());
    }
    // A marker that cannot be created ends the run with 101, as an unwritable JUnit file does.
    const ProgramRun unwritable =
        run_program(CLI_PARSE_BIN, {}, {{"TEST_PREMATURE_EXIT_FILE", "/nonexistent/marker"}});
    EXPECT_EQ(unwritable.status, 101);
    EXPECT_EQ(unwritable.err,
              "error: io error when listing tests: /nonexistent/marker: No such file or directory\n");
}

}  // namespace
