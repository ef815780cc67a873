// The compact console format: a mark per passed or ignored check, a line per failure.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <ostream>

#include "runner/console/palette.hpp"
#include "runner/console/report_pieces.hpp"
#include "runner/core/report_formatter.hpp"

namespace runner::console {

// Lines of marks end after 87 marks with " count/total", so line-buffered readers see progress.
// Times are never shown; time-limit failures count but are not listed.
class TerseFormatter final : public ReportFormatter {
public:
    TerseFormatter(std::ostream& out, std::unique_ptr<Palette> palette, std::size_t max_name_length,
                   bool parallel, bool show_output = false);

    IoStatus run_started(const RunStart& start) override;
    IoStatus check_started(const CheckDescriptor& check) override;
    IoStatus check_timed_out(const CheckDescriptor& check) override;
    IoStatus check_finished(const CompletedCheck& check, const RunState& state) override;
    std::variant<bool, IoError> run_finished(const RunState& state) override;
    IoStatus discovery_started() override;
    IoStatus check_discovered(const CheckDescriptor& check, std::string_view kind_word) override;
    IoStatus discovery_finished(const DiscoveryCounts& counts) override;

private:
    IoStatus write_mark(Tone tone, std::string_view mark);
    IoStatus write_failure(const CheckDescriptor& check);
    IoStatus write_progress();
    IoStatus write_ignored_note(const RunState& state);

    ConsoleWriter writer_;
    std::size_t max_name_length_;
    bool parallel_;
    bool show_output_;
    std::uint64_t total_ = 0;
    std::uint64_t count_ = 0;   // results written
    std::uint64_t column_ = 0;  // marks on the current line
};

}  // namespace runner::console
