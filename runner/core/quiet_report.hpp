// A base for outputs that want few of the report's events: every event does nothing (and the
// run's verdict is "no failure"), so such an output overrides only the events it writes for.
// The formats themselves implement ReportFormatter whole, so none can forget an event.
#pragma once

#include <string_view>
#include <variant>

#include "runner/core/report_formatter.hpp"

namespace runner {

class QuietReport : public ReportFormatter {
public:
    IoStatus run_started(const RunStart&) override { return {}; }
    IoStatus check_started(const CheckDescriptor&) override { return {}; }
    IoStatus check_timed_out(const CheckDescriptor&) override { return {}; }
    IoStatus check_finished(const CompletedCheck&, const RunState&) override { return {}; }
    [[nodiscard]] std::variant<bool, IoError> run_finished(const RunState&) override { return true; }
    IoStatus discovery_started() override { return {}; }
    IoStatus check_discovered(const CheckDescriptor&, std::string_view) override { return {}; }
    IoStatus discovery_finished(const DiscoveryCounts&) override { return {}; }
};

}  // namespace runner
