// The runner's command line and environment seen from outside: streams, texts, exit statuses.
#include <gtest/gtest.h>

#include <cstdio>

#include "runner/options/help_text.hpp"
#include "tests/e2e/run_program.hpp"

namespace {

using e2e::Environment;
using e2e::run_program;

// Runs that need further variables don't use this constant but list CHECK_UNSTABLE again beside
// them.
const Environment unstable{{"CHECK_UNSTABLE", "1"}};

TEST(RunnerCommandLine, HelpGoesToStandardOutputWithStatusZero) {
    // `--h` is an accepted short form of `--help`, and `-qh` bundles two flags. In the last case
    // help wins over `--test-threads 0`, a value that is refused when it comes without `-h`.
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"-h"}, {"--help"}, {"--h"}, {"-qh"}, {"-h", "--test-threads", "0"}}) {
        SCOPED_TRACE(testing::PrintToString(args));
        const e2e::ProgramRun run = run_program(CLI_PARSE_BIN, args);
        EXPECT_EQ(run.status, 0);
        // The expected text comes from the runner's own function, given the same program path, so
        // this checks where help goes and that it arrives whole, not its wording.
        EXPECT_EQ(run.out, runner::help_text(CLI_PARSE_BIN));
        EXPECT_EQ(run.err, "");
    }
}

// The first case is the counterpart of the help test: an unknown option is refused even when `-h`
// stands before it.
TEST(RunnerCommandLine, RefusalsGoToStandardErrorWithStatus101) {
    const struct {
        std::vector<std::string> args;
        Environment environment;
        std::string err;
    } cases[] = {
        {{"-h", "--frobnicate"}, {}, "error: Unrecognized option: 'frobnicate'\n"},
        {{"--test-threads", "0"}, {}, "error: argument for --test-threads must not be 0\n"},
        {{"--test-threads", "-1"},
         {},
         "error: argument for --test-threads must be a number > 0 (error: invalid digit found in string)\n"},
        {{"-X", "unstable-options"},
         {},
         "error: the option `X` is only accepted while the CHECK_UNSTABLE environment variable is set\n"},
        {{"--format", "json"},
         {},
         "error: The \"json\" format is only accepted with -X unstable-options while the CHECK_UNSTABLE "
         "environment variable is set\n"},
        {{"-Xunstable-options", "--format", "xml"},
         unstable,
         "error: argument for --format must be pretty, terse, json or junit (was xml)\n"},
    };
    for (const auto& [args, environment, err] : cases) {
        SCOPED_TRACE(testing::PrintToString(args));
        const e2e::ProgramRun run = run_program(CLI_PARSE_BIN, args, environment);
        EXPECT_EQ(run.status, 101);
        EXPECT_EQ(run.out, "");
        EXPECT_EQ(run.err, err);
    }
}

TEST(RunnerCommandLine, UnusableVariablesStopTheRunnerOnlyWhenRead) {
    const struct {
        std::vector<std::string> args;
        Environment environment;
        std::string message;
    } stops[] = {
        {{"-Xunstable-options"},
         {{"CHECK_UNSTABLE", "1"}, {"CHECK_SHUFFLE_SEED", "abc"}},
         "CHECK_SHUFFLE_SEED is `abc`, should be a number."},
        {{"-Xunstable-options", "--report-time"},
         {{"CHECK_UNSTABLE", "1"}, {"CHECK_TIME_INTEGRATION", "2000,500"}},
         "Test execution warn time should be less or equal to the critical time"},
    };
    for (const auto& [args, environment, message] : stops) {
        SCOPED_TRACE(message);
        const e2e::ProgramRun run = run_program(CLI_PARSE_BIN, args, environment);
        EXPECT_EQ(run.status, 101);
        EXPECT_EQ(run.out, "");
        // The start of the thread line and the message after a `:` and line break are matched
        // separately, because the text between them is left open here.
        EXPECT_TRUE(run.err.starts_with("\nthread 'main' (")) << run.err;
        EXPECT_NE(run.err.find(":\n" + message + "\n"), std::string::npos) << run.err;
    }
    // Not read without the unstable options or the time flags: the run goes on.
    const e2e::ProgramRun harmless =
        run_program(CLI_PARSE_BIN, {"--exact", "parse_send"},
                    {{"CHECK_SHUFFLE_SEED", "abc"}, {"CHECK_TIME_UNIT", "500"}, {"CHECK_TIME_DOC", "x,y"}});
    // The seed is the same `abc` that stopped the run above. With neither `-Xunstable-options` nor
    // `--report-time` given, it and the time variables have no effect.
    EXPECT_EQ(harmless.status, 0) << harmless.err;
    EXPECT_NE(harmless.out.find("test parse_send ... ok"), std::string::npos);
}

// The deprecation warning must never spoil a machine-readable report.
TEST(RunnerCommandLine, LogfileWarningStaysOutOfTheWay) {
    // The pretty run and the listing are checked against this same file, so their order matters to
    // the comparisons below.
    const std::string log = e2e::temporary_path("log");
    const std::vector<std::string> one_check{"--exact", "parse_send", "--logfile", log};

    const e2e::ProgramRun pretty = run_program(CLI_PARSE_BIN, one_check);
    EXPECT_EQ(pretty.status, 0);
    // In the pretty format the warning goes to standard output, ahead of the report.
    EXPECT_TRUE(pretty.out.starts_with("warning: `--logfile` is deprecated\nrunning 1 test\n")) << pretty.out;
    EXPECT_EQ(e2e::read_file(log), "ok parse_send\n");

    std::vector<std::string> json_args{"-Xunstable-options", "--format", "json"};
    // The format options go in front of the same arguments, so the runs differ only in format.
    json_args.insert(json_args.end(), one_check.begin(), one_check.end());
    const e2e::ProgramRun json = run_program(CLI_PARSE_BIN, json_args, unstable);
    EXPECT_EQ(json.status, 0);
    // Here the warning moves to standard error, so that standard output begins with the first JSON
    // object.
    EXPECT_EQ(json.err, "warning: `--logfile` is deprecated\n");
    EXPECT_TRUE(json.out.starts_with("{ \"type\": \"suite\", \"event\": \"started\"")) << json.out;

    const e2e::ProgramRun listing =
        run_program(CLI_PARSE_BIN, {"--list", "--logfile", log, "--exact", "parse_send"});
    EXPECT_EQ(listing.status, 0);
    EXPECT_TRUE(listing.out.starts_with("warning: `--logfile` is deprecated\nparse_send: test\n"))
        << listing.out;
    // Equality, not a search, shows that the listing replaced the `ok parse_send` left by the
    // earlier run. The log writes the kind before the name, the other way round from standard
    // output.
    EXPECT_EQ(e2e::read_file(log), "test parse_send\n");
    // The EXPECT checks above don't end the test when they fail, so the file is removed in that
    // case too.
    std::remove(log.c_str());
}

}  // namespace
