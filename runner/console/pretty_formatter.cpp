/*
 * Turns the events of a run into a console report with a line per check, taking most of the text
 * from the shared pieces. In a serial run a line is spread over two events, the name at
 * check_started and the result at check_finished; a parallel run writes both at check_finished.
 * Nothing is remembered between events, so the text comes out in the order of the calls. An
 * IoStatus that holds a value is an error, and a method stops at the first one and returns it.
 */
#include "runner/console/pretty_formatter.hpp"

namespace runner::console {

PrettyFormatter::PrettyFormatter(OutputSink& out, std::unique_ptr<Palette> palette,
                                 std::size_t max_name_length, bool parallel,
                                 std::optional<TimeOptions> time_options, bool show_output)
    : writer_(out, std::move(palette)),
      max_name_length_(max_name_length),
      parallel_(parallel),
      time_options_(time_options),
      show_output_(show_output) {}

IoStatus PrettyFormatter::run_started(const RunStart& start) {
    return writer_.plain(run_start_text(start));
}

IoStatus PrettyFormatter::check_started(const CheckDescriptor& check) {
    // Checks overlap in a parallel run, so a name written now could be followed by another check's
    // result.
    if (parallel_) return {};
    return write_check_name(writer_, check, max_name_length_);
}

IoStatus PrettyFormatter::check_timed_out(const CheckDescriptor& check) {
    return writer_.plain(timeout_text(check));
}

IoStatus PrettyFormatter::check_finished(const CompletedCheck& check, const RunState&) {
    if (parallel_) {
        if (auto error = write_check_name(writer_, check.descriptor, max_name_length_)) return error;
    }
    if (auto error = write_result(check)) return error;
    if (auto error = write_time(check)) return error;
    return writer_.plain("\n");
}

// Leaves the line open, because write_time may still add to it; check_finished ends it.
IoStatus PrettyFormatter::write_result(const CompletedCheck& check) {
    switch (check.result.kind) {
        case ResultKind::Ok:
            return writer_.coloured(Tone::Ok, "ok");
        case ResultKind::Failed:
        case ResultKind::FailedWithMessage:
            return writer_.coloured(Tone::Failed, "FAILED");
        case ResultKind::Ignored: {
            const auto& message = check.descriptor.ignore_message;
            return writer_.coloured(Tone::Ignored, message ? "ignored, " + std::string(*message) : "ignored");
        }
        case ResultKind::Measured:
            if (auto error = writer_.coloured(Tone::Bench, "bench")) return error;
            return writer_.plain(": " + bench_summary_column(check.result.bench));
        case ResultKind::FailedByTimeLimit:
            return writer_.coloured(Tone::Failed, "FAILED (time limit exceeded)");
    }
    return {};
}

IoStatus PrettyFormatter::write_time(const CompletedCheck& check) {
    if (!time_options_ || !check.exec_time) return {};
    const std::string text = " <" + seconds_text(*check.exec_time, 3) + ">";
    const TimeThreshold& threshold = threshold_for(*time_options_, check.descriptor.kind);
    // Critical is tested first, since a time past it is normally past warn too: with warn at 50 ms
    // and critical at 100 ms, 120 ms is red and 70 ms yellow.
    if (*check.exec_time >= threshold.critical) return writer_.coloured(Tone::Failed, text);
    // At warn the time takes the yellow of ignored checks; critical takes the red of failures.
    if (*check.exec_time >= threshold.warn) return writer_.coloured(Tone::Ignored, text);
    return writer_.plain(text);
}

// The bool is the verdict, true for a run without failures, and ignored checks do not change it.
// An IoError takes its place when a write failed.
std::variant<bool, IoError> PrettyFormatter::run_finished(const RunState& state) {
    if (show_output_) {
        if (auto error = write_results_block(writer_, "successes", state.not_failures)) return *error;
    }
    if (state.failed != 0) {
        // The two lists are tested apart, so a run whose only failures were time limits shows no
        // empty "failures" block.
        if (!state.failures.empty()) {
            if (auto error = write_results_block(writer_, "failures", state.failures)) return *error;
        }
        if (!state.time_failures.empty()) {
            if (auto error =
                    write_results_block(writer_, "failures (time limit exceeded)", state.time_failures)) {
                return *error;
            }
        }
    }
    if (auto error = write_summary(writer_, state)) return *error;
    return state.failed == 0;
}

IoStatus PrettyFormatter::discovery_started() {
    return {};
}

IoStatus PrettyFormatter::check_discovered(const CheckDescriptor& check, std::string_view kind_word) {
    return writer_.plain(listing_line(check, kind_word));
}

IoStatus PrettyFormatter::discovery_finished(const DiscoveryCounts& counts) {
    return writer_.plain(listing_totals_text(counts));
}

}  // namespace runner::console
