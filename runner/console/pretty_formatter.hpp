// The default console format: one line per check, then the results blocks and the summary.
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <ostream>

#include "runner/console/palette.hpp"
#include "runner/console/report_pieces.hpp"
#include "runner/core/report_formatter.hpp"
#include "runner/core/run_settings.hpp"

namespace runner::console {

// A serial run writes a check's name when it starts and completes the line with its result; a
// parallel run writes the whole line when the result arrives. Times are shown when
// `time_options` is present; `show_output` adds the block of successes.
class PrettyFormatter final : public ReportFormatter {
public:
    PrettyFormatter(std::ostream& out, std::unique_ptr<Palette> palette, std::size_t max_name_length,
                    bool parallel, std::optional<TimeOptions> time_options, bool show_output = false);

    IoStatus run_started(const RunStart& start) override;
    IoStatus check_started(const CheckDescriptor& check) override;
    IoStatus check_timed_out(const CheckDescriptor& check) override;
    IoStatus check_finished(const CompletedCheck& check, const RunState& state) override;
    std::variant<bool, IoError> run_finished(const RunState& state) override;
    IoStatus discovery_started() override;
    IoStatus check_discovered(const CheckDescriptor& check, std::string_view kind_word) override;
    IoStatus discovery_finished(const DiscoveryCounts& counts) override;

private:
    IoStatus write_result(const CompletedCheck& check);
    IoStatus write_time(const CompletedCheck& check);

    ConsoleWriter writer_;
    std::size_t max_name_length_;
    bool parallel_;
    std::optional<TimeOptions> time_options_;
    bool show_output_;
};

}  // namespace runner::console
