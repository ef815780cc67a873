/*
 * Composes the text that the console formats and the log file share, and writes the longer parts
 * through a ConsoleWriter. Short parts are returned as strings for the caller to write. Names,
 * results blocks and the summary are written piece by piece and stop at the first sink error, so
 * such a part can be left half written. Between calls nothing is kept but the sink reference and
 * the palette inside the ConsoleWriter.
 */
#include "runner/console/report_pieces.hpp"

#include <algorithm>
#include <charconv>

#include "text/utf8.hpp"

namespace runner::console {
namespace {

// Built by appending: g++ 12 at -O2 takes string::insert here for an overlapping copy
// (-Wrestrict, a false alarm) and the release build stops.
std::string thousands(std::uint64_t value) {
    const std::string digits = std::to_string(value);
    std::string grouped;
    for (std::size_t at = 0; at < digits.size(); ++at) {
        // A comma goes before a digit when the digits left are a multiple of three: 1234567 has
        // seven, so commas come before positions 1 and 4, giving "1,234,567". The test for at > 0
        // keeps 123 from becoming ",123".
        if (at > 0 && (digits.size() - at) % 3 == 0) grouped += ',';
        grouped += digits[at];
    }
    return grouped;
}

std::string plural(std::uint64_t count, std::string_view noun) {
    std::string text = std::to_string(count) + " " + std::string(noun);
    // Zero takes the plural too: "0 benchmarks".
    if (count != 1) text += "s";
    return text;
}

// The mode shown after a check's name; an ignored check shows none.
std::string_view mode_of(const CheckDescriptor& check) {
    // The order decides when several flags are set: ignore hides the rest, and an expected failure
    // wins over the compile modes.
    if (check.ignore) return {};
    if (check.should_fail.mode != ShouldFailMode::No) return "should panic";
    if (check.compile_fail) return "compile fail";
    if (check.compile_only) return "compile";
    return {};
}

std::string bench_summary_with_median_width(const BenchSummary& summary, std::size_t median_width) {
    std::string median = thousands(summary.median_ns);
    // The comparison keeps the unsigned subtraction from wrapping. "1,234" in 14 columns gets 9
    // spaces in front; a width of 0, or a median wider than the column, gets none.
    if (median.size() < median_width) median.insert(0, median_width - median.size(), ' ');
    std::string text = median + " ns/iter (+/- " + thousands(summary.deviation_ns) + ")";
    if (summary.mib_per_second) text += " = " + std::to_string(*summary.mib_per_second) + " MB/s";
    return text;
}

}  // namespace

// A null palette is replaced by NoColourPalette, so coloured can use the pointer without a check.
// The sink is held by reference and must outlive the writer.
ConsoleWriter::ConsoleWriter(OutputSink& out, std::unique_ptr<Palette> palette)
    : out_(out), palette_(palette ? std::move(palette) : std::make_unique<NoColourPalette>()) {}

std::string run_start_text(const RunStart& start) {
    std::string text = "\nrunning " + std::to_string(start.check_count);
    text += start.check_count == 1 ? " test" : " tests";
    if (start.shuffle_seed) text += " (shuffle seed: " + std::to_string(*start.shuffle_seed) + ")";
    return text + "\n";
}

IoStatus write_check_name(ConsoleWriter& writer, const CheckDescriptor& check, std::size_t max_name_length) {
    if (auto error = writer.plain("test ")) return error;
    if (auto error = writer.plain(check.name)) return error;
    // The size test also keeps the subtraction from wrapping when a name is longer than the
    // maximum. A benchmark "sort" with a maximum of 10 gets 6 spaces.
    if (check.body.kind == BodyKind::Benchmark && check.name.size() < max_name_length) {
        const std::string padding(max_name_length - check.name.size(), ' ');
        if (auto error = writer.plain(padding)) return error;
    }
    const std::string_view mode = mode_of(check);
    if (!mode.empty()) {
        if (auto error = writer.plain(" - ")) return error;
        if (auto error = writer.plain(mode)) return error;
    }
    return writer.plain(" ... ");
}

std::string timeout_text(const CheckDescriptor& check) {
    return "test " + std::string(check.name) + " has been running for over 60 seconds\n";
}

std::string seconds_text(std::chrono::nanoseconds duration, int decimals) {
    const double seconds = std::chrono::duration<double>(duration).count();
    // to_chars, unlike printf, writes '.' whatever the process's locale.
    char text[64];
    // A 64-bit count of nanoseconds is at most ten digits of seconds, so with the 2 or 3 decimals
    // that the reports ask for the text fits the buffer. 3,600,000 ns with 3 decimals gives
    // "0.004s".
    const auto written = std::to_chars(text, text + sizeof text, seconds, std::chars_format::fixed, decimals);
    return std::string(text, written.ptr) + "s";
}

std::string bench_summary_text(const BenchSummary& summary) {
    return bench_summary_with_median_width(summary, 0);
}

std::string bench_summary_column(const BenchSummary& summary) {
    return bench_summary_with_median_width(summary, 14);
}

IoStatus write_results_block(ConsoleWriter& writer, std::string_view title,
                             const std::vector<ReportedCheck>& entries) {
    const std::string heading = "\n" + std::string(title) + ":\n";
    if (auto error = writer.plain(heading)) return error;
    // Collected first, because the empty line before the outputs is wanted only when some entry
    // has output.
    std::string outputs;
    for (const ReportedCheck& entry : entries) {
        if (entry.output.empty()) continue;
        outputs += "---- " + std::string(entry.descriptor->name) + " stdout ----\n";
        outputs += text::decode_lossy(entry.output);
        outputs += "\n";
    }
    if (!outputs.empty()) {
        if (auto error = writer.plain("\n")) return error;
        if (auto error = writer.plain(outputs)) return error;
    }
    if (auto error = writer.plain(heading)) return error;
    // Views of the names are sorted, so `entries` keeps its order; the descriptors must stay alive
    // until the last name is written.
    std::vector<std::string_view> names;
    names.reserve(entries.size());
    for (const ReportedCheck& entry : entries) names.push_back(entry.descriptor->name);
    std::sort(names.begin(), names.end());
    for (const std::string_view name : names) {
        if (auto error = writer.plain("    " + std::string(name) + "\n")) return error;
    }
    return {};
}

IoStatus write_summary(ConsoleWriter& writer, const RunState& state) {
    if (auto error = writer.plain("\ntest result: ")) return error;
    // The same test as in the formatters' run_finished, so the printed word agrees with the
    // verdict they return.
    const bool success = state.failed == 0;
    if (auto error = writer.coloured(success ? Tone::Ok : Tone::Failed, success ? "ok" : "FAILED"))
        return error;
    const std::string counts = ". " + std::to_string(state.passed) + " passed; " +
                               std::to_string(state.failed) + " failed; " + std::to_string(state.ignored) +
                               " ignored; " + std::to_string(state.measured) + " measured; " +
                               std::to_string(state.filtered_out) + " filtered out";
    if (auto error = writer.plain(counts)) return error;
    if (auto error = writer.plain("; finished in " + seconds_text(state.elapsed, 2))) return error;
    return writer.plain("\n\n");
}

std::string listing_line(const CheckDescriptor& check, std::string_view kind_word) {
    return std::string(check.name) + ": " + std::string(kind_word) + "\n";
}

std::string listing_totals_text(const DiscoveryCounts& counts) {
    const std::string totals =
        plural(counts.tests, "test") + ", " + plural(counts.benchmarks, "benchmark") + "\n";
    return counts.tests != 0 || counts.benchmarks != 0 ? "\n" + totals : totals;
}

}  // namespace runner::console
