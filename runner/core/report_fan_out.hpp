// Every output of one run or listing (the console report, the log file, the JUnit file) as the
// one formatter that the run talks to.
#pragma once

#include <memory>
#include <vector>

#include "runner/core/report_formatter.hpp"

namespace runner {

// Each event goes to every output in the order given; the first failed write ends the event
// there and is the answer. The run passes when no output reports a failure.
class ReportFanOut final : public ReportFormatter {
public:
    explicit ReportFanOut(std::vector<std::unique_ptr<ReportFormatter>> outputs);

    IoStatus run_started(const RunStart& start) override;
    IoStatus check_started(const CheckDescriptor& check) override;
    IoStatus check_timed_out(const CheckDescriptor& check) override;
    IoStatus check_finished(const CompletedCheck& check, const RunState& state) override;
    [[nodiscard]] std::variant<bool, IoError> run_finished(const RunState& state) override;
    IoStatus discovery_started() override;
    IoStatus check_discovered(const CheckDescriptor& check, std::string_view kind_word) override;
    IoStatus discovery_finished(const DiscoveryCounts& counts) override;
    void hold_check_results(bool hold) override;

private:
    template <typename Event>
    IoStatus to_each(const Event& event);

    std::vector<std::unique_ptr<ReportFormatter>> outputs_;
};

}  // namespace runner
