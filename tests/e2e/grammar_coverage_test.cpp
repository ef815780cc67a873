// CHECK_GRAMMAR_COVERAGE: the check program writes which grammar elements its checks reached,
// read back by jq.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/e2e/expected_checks.hpp"
#include "tests/e2e/run_program.hpp"

namespace {

using e2e::ProgramRun;

class GrammarCoverage : public testing::Test {
protected:
    void TearDown() override { std::remove(document_.c_str()); }

    ProgramRun cli_parse(const std::vector<std::string>& args) {
        return e2e::run_program(CLI_PARSE_BIN, args, {{"CHECK_GRAMMAR_COVERAGE", document_}});
    }

    // The filter's raw output over the document; a document jq cannot read fails the test.
    std::string jq(const std::string& filter) {
        const ProgramRun run = e2e::run_program("jq", {"-r", filter, document_});
        EXPECT_EQ(run.status, 0) << run.err;
        return run.out;
    }

    std::string document_ = e2e::temporary_path("coverage");
};

TEST_F(GrammarCoverage, APassingRunListsEveryPathAndWhichChecksReachedIt) {
    const ProgramRun run = cli_parse({});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(jq(".paths | length"), "42\n");
    EXPECT_EQ(jq(".paths[0], .paths[1], .paths[-1]"), "jay\njay setup\njay _echo-commune\n");
    EXPECT_EQ(jq(R"(.paths | index("jay live amend-signoff") != null)"), "true\n");
    EXPECT_EQ(jq(".checks | length"), std::to_string(e2e::expected_count()) + "\n");
    EXPECT_EQ(jq(R"(.elements[] | select(.kind == "alias" and .alias == "ask") | .checks | join(","))"),
              "parse_ask_alias\n");
    EXPECT_EQ(jq(R"(.elements[] | select(.kind == "error" and .error == "unknown subcommand") | .checks[])"),
              "reject_unknown_subcommand\n");
    EXPECT_EQ(jq(R"(.elements[] | select(.kind == "command" and .path == "jay whoami") | .checks | length)"),
              "0\n");
    EXPECT_EQ(jq(R"(.reached + .unreached == (.elements | length))"), "true\n");
    // The world is closed: every key the checks' parses record is an element.
    EXPECT_EQ(jq(R"(has("outside"))"), "false\n");
}

TEST_F(GrammarCoverage, OnlyTheChecksThatRanAreNamed) {
    const ProgramRun run = cli_parse({"parse_live_st"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(jq(".checks | join(\" \")"),
              "parse_live_start parse_live_start_period parse_live_stop parse_live_stop_all\n");
    EXPECT_EQ(jq(R"([.elements[] | select(.checks != []) | .path] | unique | join(","))"),
              "jay,jay live,jay live start,jay live stop\n");
}

// A refused option is a failed run: the document still comes, with nothing reached.
TEST_F(GrammarCoverage, AFailedRunStillWritesTheDocument) {
    const ProgramRun run = cli_parse({"--frobnicate"});
    EXPECT_EQ(run.status, 101);
    EXPECT_EQ(jq(".checks | length"), "0\n");
    EXPECT_EQ(jq(".paths | length"), "42\n");
}

TEST_F(GrammarCoverage, ADocumentThatCannotBeWrittenFailsTheRun) {
    document_ = testing::TempDir() + "no-such-folder/coverage.json";
    const ProgramRun run = cli_parse({"parse_doctor"});
    EXPECT_EQ(run.status, 101);
    EXPECT_NE(run.out.find("test result: ok. 2 passed"), std::string::npos) << run.out;
    EXPECT_EQ(run.err,
              "error: cannot write the grammar coverage to " + document_ + ": No such file or directory\n");
}

// Empty or not UTF-8 is off: the run goes as without the variable, and no file appears.
TEST_F(GrammarCoverage, AnEmptyOrNonUtf8ValueRecordsNothing) {
    for (const std::string& value : {std::string(), document_ + "\xff"}) {
        const ProgramRun run =
            e2e::run_program(CLI_PARSE_BIN, {"parse_doctor"}, {{"CHECK_GRAMMAR_COVERAGE", value}});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.err, "");
        if (!value.empty()) {
            EXPECT_FALSE(std::filesystem::exists(value)) << "written to " << value;
        }
    }
}

// The report itself is the one the run gives without the variable.
TEST_F(GrammarCoverage, TheReportIsUnchanged) {
    const std::vector<std::string> args{"--test-threads", "1", "parse_send"};
    const ProgramRun with = cli_parse(args);
    const ProgramRun without = e2e::run_program(CLI_PARSE_BIN, args);
    auto timeless = [](std::string text) { return text.substr(0, text.find("finished in")); };
    EXPECT_EQ(timeless(with.out), timeless(without.out));
    EXPECT_EQ(with.err, without.err);
}

#ifdef JAY_DOCS_BIN
// jay-docs prints the document as a table, what no check reached before what some check did.
TEST_F(GrammarCoverage, TheToolPrintsTheUnreachedElementsFirst) {
    ASSERT_EQ(cli_parse({"parse_live_st"}).status, 0);
    const ProgramRun table = e2e::run_program(JAY_DOCS_BIN, {"coverage", document_});
    EXPECT_EQ(table.status, 0) << table.err;
    const std::size_t unreached = table.out.find("jay whoami");
    const std::size_t reached = table.out.find("parse_live_stop_all");
    EXPECT_NE(unreached, std::string::npos) << table.out;
    EXPECT_NE(reached, std::string::npos) << table.out;
    EXPECT_LT(unreached, reached);

    const ProgramRun missing = e2e::run_program(JAY_DOCS_BIN, {"coverage", document_ + ".absent"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_EQ(missing.err, "jay-docs: cannot read " + document_ + ".absent\n");
}
#endif

}  // namespace
