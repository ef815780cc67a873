// CTest sees the checks of a program built on the runner: one test per listed check, each run
// as a process of its own with an outcome that CTest understands.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "tests/e2e/expected_checks.hpp"
#include "tests/e2e/run_program.hpp"

namespace {

using e2e::ProgramRun;
using e2e::run_program;

// A CTest directory that holds only the discovered tests of one program, so running them here
// leaves the build tree's own CTest logs alone.
class DiscoveredTests {
public:
    explicit DiscoveredTests(const std::string& include_file) {
        std::string path = testing::TempDir() + "discovered_XXXXXX";
        if (::mkdtemp(path.data()) != nullptr) directory_ = path;
        e2e::write_file(directory_ + "/CTestTestfile.cmake", "include(\"" + include_file + "\")\n");
    }
    ~DiscoveredTests() {
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }
    DiscoveredTests(const DiscoveredTests&) = delete;
    DiscoveredTests& operator=(const DiscoveredTests&) = delete;

    ProgramRun ctest(std::vector<std::string> args) const {
        args.insert(args.begin(), {"--test-dir", directory_});
        return run_program(CTEST_BIN, args);
    }

private:
    std::string directory_;
};

// "Test #12: parse_send" lines of `ctest -N`.
std::vector<std::string> listed_tests(const std::string& ctest_output) {
    static const std::regex listed("^ *Test +#[0-9]+: (.+)$");
    std::vector<std::string> names;
    for (const std::string& line : e2e::lines_of(ctest_output)) {
        std::smatch match;
        if (std::regex_match(line, match, listed)) names.push_back(match[1]);
    }
    return names;
}

std::vector<std::string> program_listing(const std::string& program) {
    std::vector<std::string> names;
    for (const std::string& line : e2e::lines_of(run_program(program, {"--list", "-q"}).out)) {
        names.push_back(line.substr(0, line.rfind(": ")));
    }
    return names;
}

TEST(CheckDiscovery, EveryCheckIsATestWithTheLabel) {
    const DiscoveredTests tests(CLI_PARSE_CHECKS);
    const ProgramRun labelled = tests.ctest({"-N", "-L", "^checks$"});
    EXPECT_EQ(labelled.status, 0) << labelled.err;
    const std::vector<std::string> expected = program_listing(CLI_PARSE_BIN);
    EXPECT_EQ(expected, e2e::expected_checks());
    EXPECT_EQ(listed_tests(labelled.out), expected) << labelled.out;
    EXPECT_EQ(listed_tests(tests.ctest({"-N", "-L", "^fixture$"}).out), std::vector<std::string>{});
    // The test runs its one check: not the three whose names merely begin the same way.
    const ProgramRun one = tests.ctest({"-V", "-R", "^parse_send$"});
    EXPECT_EQ(one.status, 0) << one.out;
    EXPECT_NE(one.out.find(": running 1 test\n"), std::string::npos) << one.out;
}

TEST(CheckDiscovery, EachTestRunsItsOneCheckWithItsOutcome) {
    const DiscoveredTests tests(RUNNER_FIXTURE_CHECKS);
    const ProgramRun run = tests.ctest(
        {"-R", "^runner_fixture\\.(pass_plain|pass_printing|ignored_with_reason|fail_equality)$"});
    EXPECT_NE(run.status, 0) << "one of them fails";
    // "1/4 Test #1: runner_fixture.fail_equality ....***Failed    0.01 sec"
    static const std::regex result(": (runner_fixture\\.[a-z_]+) \\.+ *(\\*\\*\\*)?([A-Za-z]+) ");
    std::map<std::string, std::string> outcomes;
    for (const std::string& line : e2e::lines_of(run.out)) {
        std::smatch match;
        if (std::regex_search(line, match, result)) outcomes[match[1]] = match[3];
    }
    const std::map<std::string, std::string> expected{
        {"runner_fixture.fail_equality", "Failed"},
        {"runner_fixture.ignored_with_reason", "Skipped"},
        {"runner_fixture.pass_plain", "Passed"},
        {"runner_fixture.pass_printing", "Passed"},
    };
    EXPECT_EQ(outcomes, expected) << run.out;
}

}  // namespace
