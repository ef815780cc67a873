#include "runner/reports/json_formatter.hpp"

#include <string>

#include "runner/core/write_piece.hpp"
#include "runner/reports/json_text.hpp"

namespace runner {
namespace {

std::string number(std::uint64_t value) {
    return std::to_string(value);
}

std::string test_event_line(std::string_view event, std::string_view name) {
    std::string line = "{ \"type\": \"test\", \"event\": \"";
    line += event;
    line += "\", \"name\": ";
    append_json_string(line, name);
    line += " }";
    return line;
}

std::string bench_line(const CompletedCheck& check) {
    const BenchSummary& bench = check.result.bench;
    std::string line = "{ \"type\": \"bench\", \"name\": ";
    append_json_string(line, check.descriptor.name);
    line += ", \"median\": " + number(bench.median_ns);
    line += ", \"deviation\": " + number(bench.deviation_ns);
    if (bench.mib_per_second) line += ", \"mib_per_second\": " + number(*bench.mib_per_second);
    line += " }";
    return line;
}

std::string_view result_event(ResultKind kind) {
    switch (kind) {
        case ResultKind::Ok:
            return "ok";
        case ResultKind::Ignored:
            return "ignored";
        case ResultKind::Measured:
            return "measured";  // written as a bench line instead
        case ResultKind::Failed:
        case ResultKind::FailedWithMessage:
        case ResultKind::FailedByTimeLimit:
            return "failed";
    }
    return "failed";
}

// The trailing field some results carry: ", " + extra, or nothing.
std::string result_extra(const CompletedCheck& check) {
    switch (check.result.kind) {
        case ResultKind::FailedWithMessage:
            return ", \"message\": " + json_string(check.result.message);
        case ResultKind::FailedByTimeLimit:
            return ", \"reason\": \"time limit exceeded\"";
        case ResultKind::Ignored:
            if (check.descriptor.ignore_message) {
                return ", \"message\": " + json_string(*check.descriptor.ignore_message);
            }
            return "";
        default:
            return "";
    }
}

}  // namespace

IoStatus JsonFormatter::write_line(std::string line) {
    line += '\n';
    return write_piece(out_, line);
}

IoStatus JsonFormatter::run_started(const RunStart& start) {
    std::string line =
        "{ \"type\": \"suite\", \"event\": \"started\", \"test_count\": " + number(start.check_count);
    if (start.shuffle_seed) line += ", \"shuffle_seed\": " + number(*start.shuffle_seed);
    line += " }";
    return write_line(std::move(line));
}

IoStatus JsonFormatter::check_started(const CheckDescriptor& check) {
    return write_line(test_event_line("started", check.name));
}

IoStatus JsonFormatter::check_timed_out(const CheckDescriptor& check) {
    return write_line(test_event_line("timeout", check.name));
}

IoStatus JsonFormatter::check_finished(const CompletedCheck& check, const RunState&) {
    if (check.result.kind == ResultKind::Measured) return write_line(bench_line(check));
    std::string line = "{ \"type\": \"test\", \"name\": ";
    append_json_string(line, check.descriptor.name);
    line += ", \"event\": \"";
    line += result_event(check.result.kind);
    line += '"';
    if (check.exec_time) {
        line += ", \"exec_time\": ";
        append_seconds(line, *check.exec_time);
    }
    const bool show = !check.output.empty() && (show_output_ || check.result.kind != ResultKind::Ok);
    if (show) {
        line += ", \"stdout\": ";
        append_json_string(line, check.output);
    }
    line += result_extra(check);
    line += " }";
    return write_line(std::move(line));
}

std::variant<bool, IoError> JsonFormatter::run_finished(const RunState& state) {
    const bool success = state.failed == 0;
    std::string line = "{ \"type\": \"suite\", \"event\": \"";
    line += success ? "ok" : "failed";
    line += "\", \"passed\": " + number(state.passed);
    line += ", \"failed\": " + number(state.failed);
    line += ", \"ignored\": " + number(state.ignored);
    line += ", \"measured\": " + number(state.measured);
    line += ", \"filtered_out\": " + number(state.filtered_out);
    line += ", \"exec_time\": ";
    append_seconds(line, state.elapsed);
    line += " }";
    if (IoStatus error = write_line(std::move(line))) return *error;
    return success;
}

IoStatus JsonFormatter::discovery_started() {
    return write_line("{ \"type\": \"suite\", \"event\": \"discovery\" }");
}

IoStatus JsonFormatter::check_discovered(const CheckDescriptor& check, std::string_view kind_word) {
    std::string line = "{ \"type\": \"";
    line += kind_word;
    line += "\", \"event\": \"discovered\", \"name\": ";
    append_json_string(line, check.name);
    line += ", \"ignore\": ";
    line += check.ignore ? "true" : "false";
    line += ", \"ignore_message\": ";
    append_json_string(line, check.ignore_message.value_or(""));
    line += ", \"source_path\": ";
    append_json_string(line, check.source_path);
    line += ", \"start_line\": " + number(check.start_line);
    line += ", \"start_col\": " + number(check.start_col);
    line += ", \"end_line\": " + number(check.end_line);
    line += ", \"end_col\": " + number(check.end_col);
    line += " }";
    return write_line(std::move(line));
}

IoStatus JsonFormatter::discovery_finished(const DiscoveryCounts& counts) {
    std::string line = "{ \"type\": \"suite\", \"event\": \"completed\", \"tests\": " + number(counts.tests);
    line += ", \"benchmarks\": " + number(counts.benchmarks);
    line += ", \"total\": " + number(counts.tests + counts.benchmarks);
    line += ", \"ignored\": " + number(counts.ignored);
    line += " }";
    return write_line(std::move(line));
}

}  // namespace runner
