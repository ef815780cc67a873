/*
 * Feeds finished checks through a JunitFormatter and compares the complete XML document. The
 * formatter emits just the XML declaration when the run starts and holds the results back until
 * run_finished, so document_of plays a whole run in that order and returns the sink's text.
 * Separate tests cover how a check's name is split into class and test name, and the listing
 * calls, which return an error.
 */
#include "runner/reports/junit_formatter.hpp"

#include <gtest/gtest.h>

#include "tests/unit/runner/reports/run_state_fixture.hpp"

namespace runner {
namespace {

using reports_test::counted;
using std::chrono::nanoseconds;

CompletedCheck completed(std::string_view name, ResultKind kind, std::string output = "",
                         std::optional<nanoseconds> exec_time = std::nullopt) {
    CompletedCheck check;
    check.descriptor.name = name;
    check.descriptor.kind = CheckKind::Integration;
    check.result.kind = kind;
    check.output = std::move(output);
    check.exec_time = exec_time;
    return check;
}

// Pass the sink the formatter was built on, still empty, because the text is compared from its
// first byte. The state already holds the final counts and is given unchanged to each call; the
// formatter's answer must agree with its failed count.
std::string document_of(JunitFormatter& formatter, const MemorySink& out,
                        const std::vector<CompletedCheck>& checks, const RunState& state) {
    EXPECT_FALSE(formatter.run_started({checks.size(), std::nullopt}));
    for (const CompletedCheck& check : checks) {
        EXPECT_FALSE(formatter.check_started(check.descriptor));
        EXPECT_FALSE(formatter.check_finished(check, state));
    }
    // Guards the buffering: a testcase element written early would show up here, before
    // run_finished is called.
    EXPECT_EQ(out.text(), R"(<?xml version="1.0" encoding="UTF-8"?>)");  // results wait for the end
    const auto answer = formatter.run_finished(state);
    EXPECT_TRUE(std::holds_alternative<bool>(answer));
    EXPECT_EQ(std::get<bool>(answer), state.failed == 0);
    return out.text();
}

const std::string declaration = R"(<?xml version="1.0" encoding="UTF-8"?>)";
const std::string closing = "<system-out/><system-err/></testsuite></testsuites>\n";

TEST(JunitFormatter, WritesTheWholeSuiteAtTheEnd) {
    MemorySink out;
    JunitFormatter formatter(out);
    CompletedCheck with_message = completed("c", ResultKind::FailedWithMessage, "out");
    // Quotes, angle brackets, the ampersand and the line break all need escaping inside an
    // attribute; the break becomes &#xA;.
    with_message.result.message = "said \"<no>\" & left\nearly";
    CompletedCheck measured = completed("m", ResultKind::Measured);
    // A benchmark's time attribute comes from this total, 1,500,000 ns = 0.0015 s, as no exec_time
    // is set.
    measured.result.bench.total = nanoseconds(1'500'000);
    // One check of each outcome. In the expected text the passing check loses its output, the
    // timed-out one loses "dropped", and the ignored one has no testcase element at all, though it
    // still counts in tests and skipped.
    const std::vector<CompletedCheck> checks = {
        completed("a", ResultKind::Ok, "quiet unless shown"),
        completed("b", ResultKind::Failed, "\nthread 'b' panicked at x:1:2:\nboom\n",
                  nanoseconds(250'000'000)),
        with_message,
        completed("d", ResultKind::FailedByTimeLimit, "dropped", nanoseconds(2'000'000'000)),
        completed("e", ResultKind::Ignored),
        measured,
    };
    // The counts add up to the total: 1 passed + 3 failed + 1 ignored + 1 measured = 6. The three
    // failures are b, c and d.
    const RunState state = counted(6, 1, 3, 1, 1);
    EXPECT_EQ(
        document_of(formatter, out, checks, state),
        declaration +
            R"(<testsuites><testsuite name="test" package="test" id="0" errors="0" failures="3" tests="6" skipped="1" >)"
            R"(<testcase classname="integration" name="a" time="0"/>)"
            R"(<testcase classname="integration" name="b" time="0.25"><failure type="assert"/>)"
            R"(<system-out><![CDATA[]]>&#xA;<![CDATA[thread 'b' panicked at x:1:2:]]>&#xA;<![CDATA[boom]]>&#xA;<![CDATA[]]></system-out></testcase>)"
            R"(<testcase classname="integration" name="c" time="0">)"
            R"(<failure message="said &quot;&lt;no&gt;&quot; &amp; left&#xA;early" type="assert"/>)"
            R"(<system-out><![CDATA[out]]></system-out></testcase>)"
            R"(<testcase classname="integration" name="d" time="2"><failure type="timeout"/></testcase>)"
            R"(<testcase classname="benchmark::integration" name="m" time="0.0015" />)" +
            closing);
}

TEST(JunitFormatter, ShowOutputKeepsThePassingChecksOutput) {
    MemorySink out;
    JunitFormatter formatter(out, true);
    // The first output contains the sequence that ends a CDATA section, so it must be split across
    // two sections, "hello ]]" and "> there". The second check printed nothing and gets a
    // self-closing element without system-out.
    const std::vector<CompletedCheck> checks = {completed("a", ResultKind::Ok, "hello ]]> there"),
                                                completed("b", ResultKind::Ok)};
    EXPECT_EQ(
        document_of(formatter, out, checks, counted(2, 2, 0)),
        declaration +
            R"(<testsuites><testsuite name="test" package="test" id="0" errors="0" failures="0" tests="2" skipped="0" >)"
            R"(<testcase classname="integration" name="a" time="0"><system-out><![CDATA[hello ]]]]><![CDATA[> there]]></system-out></testcase>)"
            R"(<testcase classname="integration" name="b" time="0"/>)" +
            closing);
}

TEST(JunitFormatter, ClassAndTestNamesFollowTheKind) {
    // Unit names split at the last "::", so "outer::inner::check" gives class "outer::inner" and
    // test "check", with "toplevel" as the class when there is no separator. Doc names lose their
    // outer spaces and split at " - ", falling back to "doc". Integration and unknown kinds keep
    // the whole name, even one containing "::".
    const struct {
        std::string_view name;
        CheckKind kind;
        std::string class_name;
        std::string test_name;
    } cases[] = {
        {"parse_send", CheckKind::Integration, "integration", "parse_send"},
        {"a::b", CheckKind::Unknown, "unknown", "a::b"},
        {"outer::inner::check", CheckKind::Unit, "outer::inner", "check"},
        {"check", CheckKind::Unit, "toplevel", "check"},
        {" src/lib.txt - first (line 3) ", CheckKind::Doc, "src/lib.txt", "first (line 3)"},
        {"no separator", CheckKind::Doc, "doc", "no separator"},
    };
    for (const auto& [name, kind, class_name, test_name] : cases) {
        SCOPED_TRACE(name);
        const JunitNames names = junit_names(name, kind);
        EXPECT_EQ(names.class_name, class_name);
        EXPECT_EQ(names.test_name, test_name);
    }
}

TEST(JunitFormatter, ListingIsNotImplemented) {
    MemorySink out;
    JunitFormatter formatter(out);
    // Turns a successful status into a visible word, so an unexpected success shows up as a
    // readable mismatch rather than a dereference of an empty status.
    const auto message = [](const IoStatus& status) { return status ? status->message : "(written)"; };
    EXPECT_EQ(message(formatter.discovery_started()), "not yet implemented!");
    EXPECT_EQ(message(formatter.check_discovered(CheckDescriptor{}, "test")), "not yet implemented!");
    EXPECT_EQ(message(formatter.discovery_finished({})), "not yet implemented!");
    // Not even the XML declaration may appear: it belongs to run_started, which a listing does not
    // call.
    EXPECT_EQ(out.text(), "");
}

}  // namespace
}  // namespace runner
