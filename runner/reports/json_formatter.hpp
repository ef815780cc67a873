// The JSON event stream: one object per line, one write per line.
#pragma once

#include <ostream>

#include "runner/core/report_formatter.hpp"

namespace runner {

class JsonFormatter final : public ReportFormatter {
public:
    // `show_output`: also carry the captured output of passing checks.
    explicit JsonFormatter(std::ostream& out, bool show_output = false)
        : out_(out), show_output_(show_output) {}

    IoStatus run_started(const RunStart& start) override;
    IoStatus check_started(const CheckDescriptor& check) override;
    IoStatus check_timed_out(const CheckDescriptor& check) override;
    IoStatus check_finished(const CompletedCheck& check, const RunState& state) override;
    std::variant<bool, IoError> run_finished(const RunState& state) override;
    IoStatus discovery_started() override;
    IoStatus check_discovered(const CheckDescriptor& check, std::string_view kind_word) override;
    IoStatus discovery_finished(const DiscoveryCounts& counts) override;

private:
    IoStatus write_line(std::string line);

    std::ostream& out_;
    bool show_output_;
};

}  // namespace runner
