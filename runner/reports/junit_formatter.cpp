#include "runner/reports/junit_formatter.hpp"

#include "runner/reports/cdata.hpp"
#include "runner/reports/json_text.hpp"
#include "text/trim.hpp"

namespace runner {
namespace {

// The class of a unit check declared at the top of its package, where no path names one.
constexpr std::string_view top_level_class = "toplevel";

// What the parts of a doc check's name are trimmed of: space, tab and line ends.
constexpr std::string_view name_white_space = " \t\n\r";

JunitNames unit_names(std::string_view name) {
    const std::size_t last = name.rfind("::");
    if (last == std::string_view::npos) return {std::string(top_level_class), std::string(name)};
    return {std::string(name.substr(0, last)), std::string(name.substr(last + 2))};
}

// "path - item": a name without the separator keeps the whole name as its test name.
JunitNames doc_names(std::string_view name) {
    const std::size_t separator = name.find(" - ");
    if (separator == std::string_view::npos) return {"doc", std::string(text::trim(name, name_white_space))};
    return {std::string(text::trim(name.substr(0, separator), name_white_space)),
            std::string(text::trim(name.substr(separator + 3), name_white_space))};
}

std::string testcase_start(const CompletedCheck& record, std::string_view class_prefix,
                           std::chrono::nanoseconds time) {
    const JunitNames names = junit_names(record.descriptor.name, record.descriptor.kind);
    std::string piece = "<testcase classname=\"";
    piece += xml_attribute(std::string(class_prefix) + names.class_name);
    piece += "\" name=\"" + xml_attribute(names.test_name);
    piece += "\" time=\"" + decimal_seconds(time) + "\"";
    return piece;
}

std::string system_out(std::string_view output) {
    return "<system-out>" + as_cdata(output) + "</system-out>";
}

std::string failed_testcase(const CompletedCheck& record, std::chrono::nanoseconds time) {
    std::string piece = testcase_start(record, "", time) + ">";
    switch (record.result.kind) {
        case ResultKind::FailedByTimeLimit:
            return piece + "<failure type=\"timeout\"/></testcase>";
        case ResultKind::FailedWithMessage:
            piece += "<failure message=\"" + xml_attribute(record.result.message) + "\" type=\"assert\"/>";
            break;
        default:
            piece += "<failure type=\"assert\"/>";
    }
    if (!record.output.empty()) piece += system_out(record.output);
    return piece + "</testcase>";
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
    return {"unknown", std::string(name)};
}

IoStatus JunitFormatter::run_started(const RunStart&) {
    return out_.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
}

IoStatus JunitFormatter::check_started(const CheckDescriptor&) {
    return {};
}

IoStatus JunitFormatter::check_timed_out(const CheckDescriptor&) {
    return {};
}

IoStatus JunitFormatter::check_finished(const CompletedCheck& check, const RunState&) {
    records_.push_back(check);
    return {};
}

std::variant<bool, IoError> JunitFormatter::run_finished(const RunState& state) {
    std::string document = "<testsuites>";
    document += "<testsuite name=\"test\" package=\"test\" id=\"0\" errors=\"0\" failures=\"" +
                std::to_string(state.failed) + "\" tests=\"" + std::to_string(state.total) + "\" skipped=\"" +
                std::to_string(state.ignored) + "\" >";
    for (const CompletedCheck& record : records_) {
        const std::chrono::nanoseconds time = record.exec_time.value_or(std::chrono::nanoseconds{0});
        switch (record.result.kind) {
            case ResultKind::Ok:
                document += testcase_start(record, "", time);
                if (record.output.empty() || !show_output_) {
                    document += "/>";
                } else {
                    document += ">" + system_out(record.output) + "</testcase>";
                }
                break;
            case ResultKind::Failed:
            case ResultKind::FailedWithMessage:
            case ResultKind::FailedByTimeLimit:
                document += failed_testcase(record, time);
                break;
            case ResultKind::Measured:
                document += testcase_start(record, "benchmark::", record.result.bench.total) + " />";
                break;
            case ResultKind::Ignored:
                break;  // counted in skipped, not listed
        }
    }
    records_.clear();
    document += "<system-out/><system-err/></testsuite></testsuites>\n";
    if (IoStatus error = out_.write(document)) return *error;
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
