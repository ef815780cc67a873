// What the runner does when its standard streams are not what a report needs: the report reaches
// standard output or the run says it could not, and no file ever stands in for a closed stream.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "tests/e2e/launch.hpp"

namespace {

using e2e::Ending;
using e2e::Launch;
using e2e::Stream;

// Before anything runs, in every format and in the listing; the log file, which would have been
// given the closed descriptor, never receives the report.
TEST(ClosedStandardOutput, IsAnIoErrorFoundBeforeAnythingIsWritten) {
    const std::vector<std::string> modes[] = {
        {},
        {"--format", "terse"},
        {"--format", "json"},
        {"--format", "junit"},
        {"--list"},
        {"--list", "--format", "json"},
        {"--list", "--format", "junit"},
    };
    for (const std::vector<std::string>& mode : modes) {
        SCOPED_TRACE(testing::PrintToString(mode));
        const std::string log = e2e::temporary_path("log");
        std::remove(log.c_str());
        std::vector<std::string> args{"-X", "unstable-options", "--logfile", log};
        args.insert(args.end(), mode.begin(), mode.end());
        const Ending ending = e2e::launch({.program = CLI_PARSE_BIN,
                                           .args = args,
                                           .environment = {{"CHECK_UNSTABLE", "1"}},
                                           .out = Stream::Closed});
        EXPECT_EQ(ending.status, 101);
        EXPECT_EQ(ending.err, "error: io error when listing tests: Bad file descriptor\n");
        EXPECT_EQ(e2e::read_file(log), "");
        std::remove(log.c_str());
    }
}

// A check's error output with capture off goes where standard error goes: nowhere, not into the
// log file.
TEST(ClosedStandardError, LeavesTheLogFileToTheLog) {
    const std::string log = e2e::temporary_path("log");
    const Ending ending = e2e::launch({.program = RUNNER_FIXTURE_BIN,
                                       .args = {"--no-capture", "--exact", "pass_printing", "--logfile", log},
                                       .err = Stream::Closed});
    EXPECT_EQ(ending.status, 0);
    EXPECT_NE(ending.out.find("to standard output\n"), std::string::npos) << ending.out;
    EXPECT_EQ(e2e::read_file(log), "ok pass_printing\n");
    std::remove(log.c_str());
}

TEST(ProgramName, ThatIsNotUtf8IsShownLossilyInTheHelp) {
    const Ending ending = e2e::launch(
        {.program = CLI_PARSE_BIN, .args = {"--help"}, .argv0 = std::string("build/cli\xff_parse")});
    EXPECT_EQ(ending.status, 0);
    EXPECT_TRUE(ending.out.starts_with("Usage: build/cli\xEF\xBF\xBD_parse [OPTIONS] [FILTERS...]\n"))
        << ending.out;
}

}  // namespace
