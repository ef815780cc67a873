// The pieces that the console formats share: free functions over one writer, not a base class.
#pragma once

#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "runner/console/palette.hpp"
#include "runner/core/output_sink.hpp"
#include "runner/core/report_formatter.hpp"
#include "runner/core/run_settings.hpp"

namespace runner::console {

// Hands each piece to the sink as it is composed, so progress shows while checks run; a failed
// write gives the sink's error.
class ConsoleWriter {
public:
    ConsoleWriter(OutputSink& out, std::unique_ptr<Palette> palette);
    [[nodiscard]] IoStatus plain(std::string_view text) { return out_.write(text); }
    [[nodiscard]] IoStatus coloured(Tone tone, std::string_view text) {
        return palette_->write(out_, tone, text);
    }

private:
    OutputSink& out_;
    std::unique_ptr<Palette> palette_;
};

// "\nrunning 3 tests (shuffle seed: 7)\n"
std::string run_start_text(const RunStart& start);

// "test name ... " or "test name - should panic ... "; benchmark names padded on the right.
// Written in pieces rather than composed: it comes twice per check in a serial run.
[[nodiscard]] IoStatus write_check_name(ConsoleWriter& writer, const CheckDescriptor& check,
                                        std::size_t max_name_length);

std::string timeout_text(const CheckDescriptor& check);

// "0.004s": seconds with the given number of decimals, rounded.
std::string seconds_text(std::chrono::nanoseconds duration, int decimals);

// "1,234 ns/iter (+/- 56)", with " = N MB/s" when the benchmark gave its byte count.
std::string bench_summary_text(const BenchSummary& summary);
// The same with the median right-aligned in 14 columns, as the console reports line them up.
std::string bench_summary_column(const BenchSummary& summary);

// Title, the captured output of every entry that has some (invalid UTF-8 shown as U+FFFD),
// the title again and the entries' names sorted.
[[nodiscard]] IoStatus write_results_block(ConsoleWriter& writer, std::string_view title,
                                           const std::vector<ReportedCheck>& entries);

// From the line break before "test result: " to the two closing line breaks.
[[nodiscard]] IoStatus write_summary(ConsoleWriter& writer, const RunState& state);

// "name: test\n"
std::string listing_line(const CheckDescriptor& check, std::string_view kind_word);

// "43 tests, 0 benchmarks\n", after an empty line when anything was listed.
std::string listing_totals_text(const DiscoveryCounts& counts);

}  // namespace runner::console
