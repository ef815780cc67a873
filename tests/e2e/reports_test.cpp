// The JSON event stream and the JUnit document of whole runs, read back by real parsers:
// every JSON line by jq, every JUnit document by xmllint against the public JUnit schema.
#include <gtest/gtest.h>

#include <cstdio>
#include <regex>

#include "tests/e2e/expected_checks.hpp"
#include "tests/e2e/run_program.hpp"

namespace {

using e2e::Environment;
using e2e::ProgramRun;
using e2e::run_program;

// `run_format` passes this on each run, since the runner refuses formats such as json without it.
const Environment unstable{{"CHECK_UNSTABLE", "1"}};
const std::string schema = std::string(E2E_DATA_DIR) + "/junit-10.xsd";
// These three bytes are U+FFFD in UTF-8.
const std::string replacement = "\xEF\xBF\xBD";
// The count as text, spliced into expected reports so that they follow the number of checks. It
// must stay above `run_finish_ok`, which uses it while being initialized: constants at this level
// are set up in the order they are written.
const std::string all = std::to_string(e2e::expected_count());

// What the fixture's fail_printing_markup check prints before it fails.
const std::string markup_output = "a ]]> b \"quoted\" <?pi?> \x1b[31mred\x1b[0m \x07 \x7f tab\there\n";

ProgramRun run_format(const std::string& program, std::string_view format, std::vector<std::string> args) {
    // `args` is a copy, so putting the format options in front leaves the caller's list as it was.
    args.insert(args.begin(), {"-Xunstable-options", "--format", std::string(format)});
    return run_program(program, args, unstable);
}

// A temporary file holding `text`, removed when the test's scope ends.
class TextFile {
public:
    // The file is written in full before the constructor returns, so `path()` can be handed to
    // another program at once.
    explicit TextFile(std::string_view text) : path_(e2e::temporary_path("report")) {
        e2e::write_file(path_, text);
    }
    ~TextFile() { std::remove(path_.c_str()); }
    // A copy would hold the same path, and whichever object went first would delete the file under
    // the other.
    TextFile(const TextFile&) = delete;
    TextFile& operator=(const TextFile&) = delete;
    const std::string& path() const { return path_; }

private:
    std::string path_;
};

// Runs `filter` on every line parsed on its own, so a line that is not one whole JSON value
// fails the run; the filter's raw output is returned.
std::string jq_lines(std::string_view stream, const std::string& filter) {
    const TextFile file(stream);
    // `-R` hands each line to the filter as a plain string and `fromjson` parses it. `-j` prints
    // results raw with nothing between them, so a filter that yields several values adds its own
    // line break.
    const ProgramRun jq = e2e::run_program("jq", {"-R", "-j", "fromjson | " + filter, file.path()});
    EXPECT_EQ(jq.status, 0) << jq.err;
    return jq.out;
}

void expect_every_line_an_object(std::string_view stream) {
    const std::size_t lines = e2e::lines_of(stream).size();
    std::string objects;
    // Three lines must give `object` three times; an array or a bare number on a line would print
    // another type name and fail the comparison.
    for (std::size_t i = 0; i < lines; ++i) objects += "object\n";
    EXPECT_EQ(jq_lines(stream, R"(type + "\n")"), objects);
    // jq reads a last line without a line break just as well, so the ending needs its own check.
    EXPECT_TRUE(stream.ends_with('\n'));
}

void expect_valid_junit(std::string_view document) {
    const TextFile file(document);
    const ProgramRun lint = e2e::run_program("xmllint", {"--noout", "--schema", schema, file.path()});
    // xmllint ends with a nonzero status both for XML it can't parse and for a document that
    // breaks the schema. The document is added to the message to make a failure readable.
    EXPECT_EQ(lint.status, 0) << lint.err << document;
}

std::string xpath(std::string_view document, const std::string& expression) {
    const TextFile file(document);
    const ProgramRun lint = e2e::run_program("xmllint", {"--xpath", expression, file.path()});
    EXPECT_EQ(lint.status, 0) << lint.err;
    std::string value = lint.out;
    // Just one break is taken off, so a value that ends in a line break of its own keeps it.
    if (value.ends_with('\n')) value.pop_back();  // xmllint ends what it prints with a line break
    return value;
}

// The elapsed time differs from run to run, so it is matched as digits with an optional fraction
// while everything else is fixed.
const std::regex run_finish_ok(
    R"(\{ "type": "suite", "event": "ok", "passed": )" + all +
    R"(, "failed": 0, "ignored": 0, "measured": 0, "filtered_out": 0, "exec_time": [0-9]+(\.[0-9]+)? \})");

TEST(JsonReport, RunOfAllChecks) {
    const ProgramRun run = run_format(CLI_PARSE_BIN, "json", {});
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    expect_every_line_an_object(run.out);
    const std::vector<std::string> lines = e2e::lines_of(run.out);
    // One line opens the suite, each check adds a start and a result, and one line closes it: 3
    // checks would give 1 + 6 + 1 = 8 lines. The test stops here on a mismatch because the code
    // below relies on these lines being there.
    ASSERT_EQ(lines.size(), 1 + 2 * e2e::expected_count() + 1);
    EXPECT_EQ(lines.front(), R"({ "type": "suite", "event": "started", "test_count": )" + all + " }");
    EXPECT_TRUE(std::regex_match(lines.back(), run_finish_ok)) << lines.back();
    const std::regex started(R"(\{ "type": "test", "event": "started", "name": "(parse|reject)_[a-z_]+" \})");
    const std::regex ok(R"(\{ "type": "test", "name": "(parse|reject)_[a-z_]+", "event": "ok" \})");
    std::size_t starts = 0;
    std::size_t oks = 0;
    // The first and last lines belong to the suite and are left out.
    for (std::size_t i = 1; i + 1 < lines.size(); ++i) {
        // A match adds 1 and a mismatch 0.
        starts += std::regex_match(lines[i], started);
        oks += std::regex_match(lines[i], ok);
    }
    // No line fits both patterns, and the two counts add up to the number of lines between the
    // suite's own, so nothing else can be among them. The order of starts and results is not
    // checked.
    EXPECT_EQ(starts, e2e::expected_count());
    EXPECT_EQ(oks, e2e::expected_count());
}

TEST(JsonReport, FilterThatSelectsNothing) {
    const ProgramRun run = run_format(CLI_PARSE_BIN, "json", {"no_such_check"});
    EXPECT_EQ(run.status, 0);
    expect_every_line_an_object(run.out);
    const std::vector<std::string> lines = e2e::lines_of(run.out);
    // Stops the test before `lines[1]` is read from a shorter list.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0], R"({ "type": "suite", "event": "started", "test_count": 0 })");
    // The checks that the filter dropped are all reported as `filtered_out`, and the run still
    // counts as `ok`.
    EXPECT_TRUE(lines[1].starts_with(
        R"({ "type": "suite", "event": "ok", "passed": 0, "failed": 0, "ignored": 0, "measured": 0, "filtered_out": )" +
        all + R"(, "exec_time": )"))
        << lines[1];
}

TEST(JsonReport, SeedAndTimesWhenAskedFor) {
    const ProgramRun seeded = run_format(CLI_PARSE_BIN, "json", {"--shuffle-seed", "7", "parse_send"});
    // The filter matches by substring and selects four checks. Only the opening line is compared,
    // so the order that the seed produces doesn't matter.
    EXPECT_EQ(e2e::lines_of(seeded.out).front(),
              R"({ "type": "suite", "event": "started", "test_count": 4, "shuffle_seed": 7 })");

    const ProgramRun timed = run_format(CLI_PARSE_BIN, "json", {"--report-time", "parse_send"});
    EXPECT_EQ(timed.status, 0);
    // Every result line carries exec_time right after its event.
    EXPECT_EQ(
        jq_lines(timed.out, R"(select(.type == "test" and .event == "ok") | (.exec_time | type) + "\n")"),
        "number\nnumber\nnumber\nnumber\n");
    // The field follows the event, and without --report-time no result line has it.
    EXPECT_NE(timed.out.find(R"("event": "ok", "exec_time": )"), std::string::npos);
    // The filter prints the name of each result that has the field, so an empty output means none
    // has, and a failure names the culprits.
    const ProgramRun untimed = run_format(CLI_PARSE_BIN, "json", {"parse_send"});
    EXPECT_EQ(jq_lines(untimed.out, R"(select(.type == "test" and has("exec_time")) | .name)"), "");
}

TEST(JsonReport, Listing) {
    const ProgramRun run = run_format(CLI_PARSE_BIN, "json", {"--list"});
    EXPECT_EQ(run.status, 0);
    expect_every_line_an_object(run.out);
    const std::vector<std::string> lines = e2e::lines_of(run.out);
    // One line per check, between the discovery line and the completed line.
    ASSERT_EQ(lines.size(), e2e::expected_count() + 2);
    EXPECT_EQ(lines.front(), R"({ "type": "suite", "event": "discovery" })");
    EXPECT_EQ(lines.back(), R"({ "type": "suite", "event": "completed", "tests": )" + all +
                                R"(, "benchmarks": 0, "total": )" + all + R"(, "ignored": 0 })");
    // The four numbers are start line, start column, end line and end column. The columns 4 and 15
    // lie 11 apart, the length of `parse_setup`.
    EXPECT_EQ(jq_lines(run.out, R"(select(.name == "parse_setup") | [.type, .event, .ignore, .ignore_message,
                                  .start_line, .start_col, .end_line, .end_col] | tostring)"),
              R"(["test","discovered",false,"",12,4,12,15])");
}

// The fixture's checks fail in every way a check can; the one that ends the process is left out.
const std::vector<std::string> fixture_selection{"--skip", "fatal_terminate", "--skip", "slow"};

TEST(JsonReport, FailingChecksCarryTheirOutputEscaped) {
    const ProgramRun run = run_format(RUNNER_FIXTURE_BIN, "json", fixture_selection);
    EXPECT_EQ(run.status, 101);
    expect_every_line_an_object(run.out);
    // Read back by jq, the output is byte for byte what the check printed.
    const std::string markup =
        jq_lines(run.out, R"(select(.name == "fail_printing_markup" and .event != "started") | .stdout)");
    // Only the beginning is compared, since the thread line goes on with text that is not fixed
    // here.
    EXPECT_TRUE(markup.starts_with(markup_output + "\nthread 'fail_printing_markup' (")) << markup;
    EXPECT_NE(run.out.find(R"(\"quoted\" <?pi?> \u001b[31mred\u001b[0m \u0007 \u007f tab\there\n)"),
              std::string::npos);

    // The message goes on with a place in the source, which is left out of the comparison.
    EXPECT_TRUE(
        jq_lines(run.out, R"(select(.name == "should_fail_passes" and .event != "started") | .message)")
            .starts_with("test did not panic as expected at tests/runner_fixture:"));
    EXPECT_EQ(
        jq_lines(
            run.out,
            R"(select(.name == "ignored_with_reason" and .event != "started") | .event + ": " + .message)"),
        "ignored: not on this machine");
    // For a check that passed, the field is absent altogether, not present and empty.
    EXPECT_EQ(
        jq_lines(run.out,
                 R"(select(.name == "pass_printing" and .event != "started") | has("stdout") | tostring)"),
        "false");
    // 17 passed, 9 failed and 2 ignored make 28 checks, the total that the JUnit test below
    // expects. The 2 filtered out are those named in `fixture_selection`.
    EXPECT_EQ(
        jq_lines(run.out, R"(select(.type == "suite" and .event != "started") | [.event, .passed, .failed,
                                  .ignored, .filtered_out] | tostring)"),
        R"(["failed",17,9,2,2])");
}

TEST(JunitReport, RunOfAllChecks) {
    const ProgramRun run = run_format(CLI_PARSE_BIN, "junit", {});
    EXPECT_EQ(run.status, 0);
    expect_valid_junit(run.out);
    const std::string head =
        R"(<?xml version="1.0" encoding="UTF-8"?><testsuites><testsuite name="test" package="test" id="0" errors="0" failures="0" tests=")" +
        all + R"(" skipped="0" >)";
    const std::string tail = "<system-out/><system-err/></testsuite></testsuites>\n";
    // Both ends must match before the middle is cut out, because the length is computed by
    // subtracting their sizes from the whole.
    ASSERT_TRUE(run.out.starts_with(head)) << run.out;
    ASSERT_TRUE(run.out.ends_with(tail)) << run.out;
    const std::string cases = run.out.substr(head.size(), run.out.size() - head.size() - tail.size());
    // The repeat count is exact, so one testcase too many or too few fails the match. Without
    // `--report-time` each time is written as plain `0`.
    const std::regex all_cases(
        R"((<testcase classname="integration" name="(parse|reject)_[a-z_]+" time="0"/>){)" + all + "}");
    EXPECT_TRUE(std::regex_match(cases, all_cases)) << cases;
}

TEST(JunitReport, FilterThatSelectsNothing) {
    const ProgramRun run = run_format(CLI_PARSE_BIN, "junit", {"no_such_check"});
    EXPECT_EQ(run.status, 0);
    // Nothing in an empty report varies between runs, so the document is compared whole. The
    // schema must accept a suite without testcases too.
    EXPECT_EQ(
        run.out,
        R"(<?xml version="1.0" encoding="UTF-8"?><testsuites><testsuite name="test" package="test" id="0" errors="0" failures="0" tests="0" skipped="0" >)"
        "<system-out/><system-err/></testsuite></testsuites>\n");
    expect_valid_junit(run.out);
}

TEST(JunitReport, FailingChecksStayReadable) {
    const ProgramRun run = run_format(RUNNER_FIXTURE_BIN, "junit", fixture_selection);
    EXPECT_EQ(run.status, 101);
    expect_valid_junit(run.out);
    EXPECT_EQ(xpath(run.out, "string(//testsuite/@failures)"), "9");
    EXPECT_EQ(xpath(run.out, "string(//testsuite/@skipped)"), "2");
    // 17 passed, 9 failed and 2 ignored give 28; without the ignored ones, 26 testcases are
    // listed.
    EXPECT_EQ(xpath(run.out, "string(//testsuite/@tests)"), "28");
    // Ignored checks are counted, never listed.
    EXPECT_EQ(xpath(run.out, "count(//testcase)"), "26");
    EXPECT_EQ(xpath(run.out, "count(//testcase[starts-with(@name, 'ignored')])"), "0");

    // Read back by a parser, the output is what the check printed, with the characters XML
    // cannot hold (ESC, BEL) replaced by U+FFFD.
    std::string expected = markup_output;
    // BEL occurs once in the text, so a single replacement is enough. One byte becomes the three
    // bytes of U+FFFD.
    expected.replace(expected.find('\x07'), 1, replacement);
    // ESC occurs twice, around `red`. The replacement contains no ESC, so each pass leaves one
    // fewer and the loop ends.
    for (std::size_t at = expected.find('\x1b'); at != std::string::npos; at = expected.find('\x1b')) {
        expected.replace(at, 1, replacement);
    }
    const std::string markup = xpath(run.out, "string(//testcase[@name='fail_printing_markup']/system-out)");
    // The text also holds `]]>`, quotes and `<?pi?>`, which would be read as markup if written
    // carelessly; here they must come back unchanged.
    EXPECT_TRUE(markup.starts_with(expected + "\nthread 'fail_printing_markup' (")) << markup;
    EXPECT_EQ(xpath(run.out, "string(//testcase[@name='fail_equality']/failure/@type)"), "assert");

    // Messages with quotes and line breaks survive in their attribute.
    EXPECT_EQ(xpath(run.out, "string(//testcase[@name='should_fail_text_missing']/failure/@message)"),
              "panic did not contain expected string\n"
              "      panic message: \"failing as expected\"\n"
              " expected substring: \"a \\\"quoted\\\" text\"");
}

// The fixture's benchmark, measured with --bench --test after the check beside it.
const std::vector<std::string> measured_pair{"--bench", "--test", "--exact", "bench_sum_page", "pass_plain"};

TEST(JsonReport, ABenchmarkIsABenchLine) {
    const ProgramRun run = run_format(RUNNER_FIXTURE_BIN, "json", measured_pair);
    EXPECT_EQ(run.status, 0);
    expect_every_line_an_object(run.out);
    // Measured values differ between runs, so only their types are compared. The five keys are
    // `type`, `name` and the three numbers, which leaves no room for a further field.
    EXPECT_EQ(jq_lines(run.out, R"(select(.type == "bench") | [.name, (.median | type), (.deviation | type),
                                  (.mib_per_second | type), (keys | length)] | tostring)"),
              R"(["bench_sum_page","number","number","number",5])");
    // The second expected line is the suite's result, which has no name. It counts the plain check
    // under `passed` and the benchmark under `measured`, one each, so a benchmark doesn't add to
    // the passed checks.
    EXPECT_EQ(jq_lines(run.out, R"(select(.type != "bench" and .event != "started") | [.name, .event, .passed,
                                  .measured] | tostring + "\n")"),
              "[\"pass_plain\",\"ok\",null,null]\n[null,\"ok\",1,1]\n");
}

TEST(JunitReport, ABenchmarkIsATestcaseOfItsOwnClass) {
    const ProgramRun run = run_format(RUNNER_FIXTURE_BIN, "junit", measured_pair);
    EXPECT_EQ(run.status, 0);
    expect_valid_junit(run.out);
    // The class name sets benchmarks apart from ordinary checks, whose class is plain
    // `integration`.
    EXPECT_EQ(xpath(run.out, "string(//testcase[@classname='benchmark::integration']/@name)"),
              "bench_sum_page");
    EXPECT_EQ(xpath(run.out, "count(//testcase)"), "2");
    // A benchmark carries its time even though `--report-time` is not given, unlike the checks
    // above with their `0`. xmllint prints the comparison's result as the word `true`.
    EXPECT_EQ(xpath(run.out, "//testcase[@name='bench_sum_page']/@time > 0"), "true");
}

TEST(JunitReport, ListingFallsBackToThePrettyFormat) {
    const ProgramRun run = run_format(CLI_PARSE_BIN, "junit", {"--list", "--exact", "parse_setup"});
    EXPECT_EQ(run.status, 0);
    // The format is accepted together with `--list`, but the output is the plain listing and not
    // XML, so it is not checked against the schema.
    EXPECT_TRUE(run.out.starts_with("parse_setup: test\n")) << run.out;
}

}  // namespace
