/*
 * Turns completed checks into one JUnit document. run_started writes the XML declaration,
 * check_finished only stores a copy of each result, and run_finished builds the suite from those
 * copies and writes it in one piece. The suite's counts come from the RunState given at the end,
 * while its test cases come from the stored records. junit_names splits a check's name by its
 * kind, and the helpers above it build the elements for each outcome.
 */
#include "runner/reports/junit_formatter.hpp"

#include "runner/reports/xml_element.hpp"
#include "text/trim.hpp"

namespace runner {
namespace {

// The class of a unit check declared at the top of its package, where no path names one.
constexpr std::string_view top_level_class = "toplevel";

// What the parts of a doc check's name are trimmed of: space, tab and line ends.
constexpr std::string_view name_white_space = " \t\n\r";

JunitNames unit_names(std::string_view name) {
    // The last separator splits the name, so "a::b::c" gives class "a::b" and test "c".
    const std::size_t last = name.rfind("::");
    if (last == std::string_view::npos) return {std::string(top_level_class), std::string(name)};
    return {std::string(name.substr(0, last)), std::string(name.substr(last + 2))};
}

// "path - item": a name without the separator keeps the whole name as its test name.
JunitNames doc_names(std::string_view name) {
    // The first separator splits here, so "x.hpp - f - g" gives class "x.hpp" and test "f - g";
    // the 3 skips the separator itself.
    const std::size_t separator = name.find(" - ");
    if (separator == std::string_view::npos) return {"doc", std::string(text::trim(name, name_white_space))};
    return {std::string(text::trim(name.substr(0, separator), name_white_space)),
            std::string(text::trim(name.substr(separator + 3), name_white_space))};
}

XmlElement testcase(const CompletedCheck& record, std::string_view class_prefix,
                    std::chrono::nanoseconds time) {
    const JunitNames names = junit_names(record.descriptor.name, record.descriptor.kind);
    XmlElement element("testcase");
    element.attribute("classname", std::string(class_prefix) + names.class_name)
        .attribute("name", names.test_name)
        .seconds("time", time);
    return element;
}

XmlElement system_out(std::string_view output) {
    XmlElement element("system-out");
    element.cdata(output);
    return element;
}

XmlElement failure(std::string_view type) {
    XmlElement element("failure");
    element.attribute("type", type);
    return element;
}

XmlElement failed_testcase(const CompletedCheck& record, std::chrono::nanoseconds time) {
    XmlElement element = testcase(record, "", time);
    switch (record.result.kind) {
        case ResultKind::FailedByTimeLimit:
            // Returns at once, so a timed-out check is listed without its captured output, unlike
            // the other failures.
            return element.child(failure("timeout"));
        case ResultKind::FailedWithMessage: {
            XmlElement with_message("failure");
            element.child(
                with_message.attribute("message", record.result.message).attribute("type", "assert"));
            break;
        }
        // run_finished sends only the three failed kinds here, so this is the plain Failed: a
        // failure element without a message.
        default:
            element.child(failure("assert"));
    }
    // Output of a failed check is written whatever show_output_ says; that setting governs passing
    // checks only.
    if (!record.output.empty()) element.child(system_out(record.output));
    return element;
}

}  // namespace

JunitNames junit_names(std::string_view name, CheckKind kind) {
    switch (kind) {
        case CheckKind::Integration:
            return {"integration", std::string(name)};
        case CheckKind::Unknown:
            return {"unknown", std::string(name)};
        case CheckKind::Unit:
            return unit_names(name);
        case CheckKind::Doc:
            return doc_names(name);
    }
    // Reached only by a value outside the four enumerators, which gets the same names as Unknown.
    return {"unknown", std::string(name)};
}

IoStatus JunitFormatter::run_started(const RunStart&) {
    return out_.write(xml_declaration);
}

IoStatus JunitFormatter::check_started(const CheckDescriptor&) {
    return {};
}

IoStatus JunitFormatter::check_timed_out(const CheckDescriptor&) {
    return {};
}

IoStatus JunitFormatter::check_finished(const CompletedCheck& check, const RunState&) {
    // Kept until the end because the suite's start tag, with its totals, has to come before the
    // first test case.
    records_.push_back(check);
    return {};
}

std::variant<bool, IoError> JunitFormatter::run_finished(const RunState& state) {
    XmlElement suite("testsuite");
    // Attributes appear in the order of these calls. Every failed kind, a time limit included, is
    // listed as a failure, and errors is the constant 0.
    suite.attribute("name", "test")
        .attribute("package", "test")
        .attribute("id", "0")
        .attribute("errors", "0")
        .number("failures", state.failed)
        .number("tests", state.total)
        .number("skipped", state.ignored)
        .space_before_tag_end();
    for (const CompletedCheck& record : records_) {
        // A check that was never timed still gets a time attribute, with the value 0.
        const std::chrono::nanoseconds time = record.exec_time.value_or(std::chrono::nanoseconds{0});
        switch (record.result.kind) {
            case ResultKind::Ok: {
                XmlElement element = testcase(record, "", time);
                if (!record.output.empty() && show_output_) element.child(system_out(record.output));
                suite.child(element);
                break;
            }
            case ResultKind::Failed:
            case ResultKind::FailedWithMessage:
            case ResultKind::FailedByTimeLimit:
                suite.child(failed_testcase(record, time));
                break;
            case ResultKind::Measured:
                // The time is the benchmark's own total, not exec_time. A unit benchmark "a::b"
                // gets the class name "benchmark::a" and the test name "b".
                suite.child(
                    testcase(record, "benchmark::", record.result.bench.total).space_before_tag_end());
                break;
            case ResultKind::Ignored:
                break;  // counted in skipped, not listed
        }
    }
    // The records are already in the suite's text; clearing them keeps a later run on this
    // formatter from listing them again.
    records_.clear();
    // Neither element has content, so both are written as self-closing tags after the last test
    // case.
    suite.child(XmlElement("system-out")).child(XmlElement("system-err"));
    XmlElement suites("testsuites");
    suites.child(suite);
    // A write error takes precedence over the verdict, which is true only when no check failed.
    if (IoStatus error = out_.write(suites.finished() + "\n")) return *error;
    return state.failed == 0;
}

IoStatus JunitFormatter::discovery_started() {
    return IoError{"not yet implemented!"};
}

IoStatus JunitFormatter::check_discovered(const CheckDescriptor&, std::string_view) {
    return IoError{"not yet implemented!"};
}

IoStatus JunitFormatter::discovery_finished(const DiscoveryCounts&) {
    return IoError{"not yet implemented!"};
}

}  // namespace runner
