/*
 * Turns run and discovery callbacks into JSON events, each written as a line of its own. A
 * callback fills an Event in the order the fields should appear, closes it with finished(), and
 * hands the text to write_line, which adds the line break. The formatter keeps no state between
 * callbacks beyond the stream and the output switch, so totals come from the caller. Write errors
 * go back to the caller as the callback's result.
 */
#include "runner/reports/json_formatter.hpp"

#include <chrono>
#include <cstdint>
#include <string>

#include "runner/reports/json_text.hpp"
#include "text/json.hpp"

namespace runner {
namespace {

// One event: an object on one line, { "key": value, "key": value }, its fields in order.
class Event {
public:
    // The object is open from construction on, so fields can be added at once. finished() closes
    // it and takes the text out, so it must be the last call on an Event.
    Event() { json_.begin_object(); }
    Event& text(std::string_view key, std::string_view value) {
        json_.key(key).string(value);
        return *this;
    }
    Event& number(std::string_view key, std::uint64_t value) {
        json_.key(key).number(value);
        return *this;
    }
    // Decimal seconds, unquoted ("exec_time": 0.0015).
    Event& seconds(std::string_view key, std::chrono::nanoseconds duration) {
        // Goes through the number writer, which is what leaves the value without quotes.
        json_.key(key).number(seconds_of(duration));
        return *this;
    }
    Event& boolean(std::string_view key, bool value) {
        json_.key(key).boolean(value);
        return *this;
    }
    // The line's text without its line break.
    std::string finished() { return json_.end_object().take(); }

private:
    text::JsonWriter json_;
};

// Shared by the events that carry nothing beyond a name, such as "started" and "timeout".
std::string test_event_line(std::string_view event, std::string_view name) {
    return Event().text("type", "test").text("event", event).text("name", name).finished();
}

std::string bench_line(const CompletedCheck& check) {
    const BenchSummary& bench = check.result.bench;
    Event line;
    line.text("type", "bench").text("name", check.descriptor.name);
    line.number("median", bench.median_ns).number("deviation", bench.deviation_ns);
    // Throughput is optional; without it the key is left out rather than written as zero.
    if (bench.mib_per_second) line.number("mib_per_second", *bench.mib_per_second);
    return line.finished();
}

// The three failure kinds share one word; add_result_extra supplies what tells them apart.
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
    // Reached only by a value outside the listed kinds, which is then reported as a failure.
    return "failed";
}

// The trailing field some results carry.
void add_result_extra(Event& line, const CompletedCheck& check) {
    switch (check.result.kind) {
        case ResultKind::FailedWithMessage:
            line.text("message", check.result.message);
            return;
        case ResultKind::FailedByTimeLimit:
            line.text("reason", "time limit exceeded");
            return;
        case ResultKind::Ignored:
            // An ignored check without a message gets no "message" field at all.
            if (check.descriptor.ignore_message) line.text("message", *check.descriptor.ignore_message);
            return;
        // The remaining kinds have nothing to add.
        default:
            return;
    }
}

}  // namespace

// The break is appended before the single write, so text and line end reach the stream together.
IoStatus JsonFormatter::write_line(std::string line) {
    line += '\n';
    return out_.write(line);
}

IoStatus JsonFormatter::run_started(const RunStart& start) {
    Event line;
    line.text("type", "suite").text("event", "started").number("test_count", start.check_count);
    // The seed appears only for a shuffled run, which lets a reader repeat that order.
    if (start.shuffle_seed) line.number("shuffle_seed", *start.shuffle_seed);
    return write_line(line.finished());
}

IoStatus JsonFormatter::check_started(const CheckDescriptor& check) {
    return write_line(test_event_line("started", check.name));
}

IoStatus JsonFormatter::check_timed_out(const CheckDescriptor& check) {
    return write_line(test_event_line("timeout", check.name));
}

IoStatus JsonFormatter::check_finished(const CompletedCheck& check, const RunState&) {
    // Measured checks leave here, so their line has no "event", "exec_time" or "stdout" field.
    if (check.result.kind == ResultKind::Measured) return write_line(bench_line(check));
    Event line;
    line.text("type", "test")
        .text("name", check.descriptor.name)
        .text("event", result_event(check.result.kind));
    if (check.exec_time) line.seconds("exec_time", *check.exec_time);
    // Output of any kind other than Ok is shown whenever there is some; a passing check's output
    // also needs show_output_. Empty output never produces a "stdout" key.
    const bool show = !check.output.empty() && (show_output_ || check.result.kind != ResultKind::Ok);
    if (show) line.text("stdout", check.output);
    // Comes after the output so that the extra field stays last on the line.
    add_result_extra(line, check);
    return write_line(line.finished());
}

std::variant<bool, IoError> JsonFormatter::run_finished(const RunState& state) {
    // Only failures decide the verdict: 3 passed, 0 failed and 2 ignored is still "ok".
    const bool success = state.failed == 0;
    Event line;
    line.text("type", "suite").text("event", success ? "ok" : "failed");
    line.number("passed", state.passed).number("failed", state.failed).number("ignored", state.ignored);
    line.number("measured", state.measured).number("filtered_out", state.filtered_out);
    line.seconds("exec_time", state.elapsed);
    // A set status means the write failed; that error is returned in place of the verdict.
    if (IoStatus error = write_line(line.finished())) return *error;
    return success;
}

IoStatus JsonFormatter::discovery_started() {
    return write_line(Event().text("type", "suite").text("event", "discovery").finished());
}

IoStatus JsonFormatter::check_discovered(const CheckDescriptor& check, std::string_view kind_word) {
    Event line;
    line.text("type", kind_word).text("event", "discovered").text("name", check.name);
    // Here the ignore_message key is written whether or not a message exists, unlike the optional
    // "message" in a result line.
    line.boolean("ignore", check.ignore).text("ignore_message", check.ignore_message.value_or(""));
    line.text("source_path", check.source_path);
    line.number("start_line", check.start_line).number("start_col", check.start_col);
    line.number("end_line", check.end_line).number("end_col", check.end_col);
    return write_line(line.finished());
}

IoStatus JsonFormatter::discovery_finished(const DiscoveryCounts& counts) {
    Event line;
    line.text("type", "suite").text("event", "completed").number("tests", counts.tests);
    // The total is tests plus benchmarks, so 5 and 2 give 7; ignored checks are reported beside it
    // and not added.
    line.number("benchmarks", counts.benchmarks).number("total", counts.tests + counts.benchmarks);
    line.number("ignored", counts.ignored);
    return write_line(line.finished());
}

}  // namespace runner
