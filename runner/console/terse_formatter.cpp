/*
 * Prints one character for a passed or ignored check and ends each row of them with a running
 * count, while failures and benchmarks get text of their own. The rows depend on state kept
 * between events: total_ is the size of the run, count_ the marks and failures so far, and column_
 * the marks on the open row. run_started has to come first, because it stores the total that the
 * progress counts show. The run closes with the shared results blocks and summary, then a note for
 * a lone ignored check.
 */
#include "runner/console/terse_formatter.hpp"

namespace runner::console {
namespace {

constexpr std::uint64_t marks_per_line = 87;

}  // namespace

TerseFormatter::TerseFormatter(OutputSink& out, std::unique_ptr<Palette> palette, std::size_t max_name_length,
                               bool parallel, bool show_output)
    : writer_(out, std::move(palette)),
      max_name_length_(max_name_length),
      parallel_(parallel),
      show_output_(show_output) {}

IoStatus TerseFormatter::run_started(const RunStart& start) {
    total_ = start.check_count;
    return writer_.plain(run_start_text(start));
}

IoStatus TerseFormatter::check_started(const CheckDescriptor& check) {
    // Only a benchmark shows its name, and only where its line cannot be interleaved.
    if (parallel_ || check.body.kind != BodyKind::Benchmark) return {};
    return write_check_name(writer_, check, max_name_length_);
}

IoStatus TerseFormatter::check_timed_out(const CheckDescriptor& check) {
    return writer_.plain(timeout_text(check));
}

IoStatus TerseFormatter::check_finished(const CompletedCheck& check, const RunState&) {
    switch (check.result.kind) {
        case ResultKind::Ok:
            return write_mark(Tone::Ok, ".");
        case ResultKind::Ignored:
            return write_mark(Tone::Ignored, "i");
        case ResultKind::Failed:
        case ResultKind::FailedWithMessage:
        case ResultKind::FailedByTimeLimit:
            return write_failure(check.descriptor);
        case ResultKind::Measured:
            // In a serial run check_started has already written the name.
            if (parallel_) {
                if (auto error = write_check_name(writer_, check.descriptor, max_name_length_)) return error;
            }
            if (auto error = writer_.coloured(Tone::Bench, "bench")) return error;
            return writer_.plain(": " + bench_summary_column(check.result.bench) + "\n");
    }
    return {};
}

IoStatus TerseFormatter::write_mark(Tone tone, std::string_view mark) {
    if (auto error = writer_.coloured(tone, mark)) return error;
    ++count_;
    ++column_;
    // write_progress sets column_ back to 0, so this holds at the 87th mark of a row: in a run of
    // 200 checks, with only marks so far, the first row ends in " 87/200".
    if (column_ % (marks_per_line + 1) == marks_per_line) return write_progress();
    return {};
}

IoStatus TerseFormatter::write_failure(const CheckDescriptor& check) {
    // A failure gets a line of its own, so the marks before it are closed first.
    if (column_ != 0) {
        if (auto error = write_progress()) return error;
    }
    // Counted after the row is closed, so that row's figure covers only the checks shown before
    // it. Five passes out of ten and then a failure give "..... 5/10", then the failure's line,
    // and the next count includes the failure.
    ++count_;
    if (auto error = writer_.plain(std::string(check.name) + " --- ")) return error;
    if (auto error = writer_.coloured(Tone::Failed, "FAILED")) return error;
    return writer_.plain("\n");
}

IoStatus TerseFormatter::write_progress() {
    column_ = 0;
    return writer_.plain(" " + std::to_string(count_) + "/" + std::to_string(total_) + "\n");
}

std::variant<bool, IoError> TerseFormatter::run_finished(const RunState& state) {
    if (show_output_) {
        if (auto error = write_results_block(writer_, "successes", state.not_failures)) return *error;
    }
    if (state.failed != 0) {
        if (auto error = write_results_block(writer_, "failures", state.failures)) return *error;
    }
    if (auto error = write_summary(writer_, state)) return *error;
    if (auto error = write_ignored_note(state)) return *error;
    return state.failed == 0;
}

// A run of one ignored check would otherwise not say why it was ignored.
IoStatus TerseFormatter::write_ignored_note(const RunState& state) {
    // The list is tested for entries because front() below needs one.
    if (state.total != 1 || state.ignored != 1 || state.ignores.empty()) return {};
    const CheckDescriptor& check = *state.ignores.front().descriptor;
    if (!check.ignore_message) return {};
    return writer_.plain("test: " + std::string(check.name) +
                         ", ignore_message: " + std::string(*check.ignore_message) + "\n\n");
}

IoStatus TerseFormatter::discovery_started() {
    return {};
}

IoStatus TerseFormatter::check_discovered(const CheckDescriptor& check, std::string_view kind_word) {
    return writer_.plain(listing_line(check, kind_word));
}

// A terse listing ends without totals, so its output is nothing but one line per check.
IoStatus TerseFormatter::discovery_finished(const DiscoveryCounts&) {
    return {};
}

}  // namespace runner::console
