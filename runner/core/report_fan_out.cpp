/*
 * Passes each event to the outputs one after another, mostly through to_each, which stops at the
 * first error. run_finished has its own loop because it must also combine the verdicts. With no
 * outputs, events succeed and the run passes.
 */
#include "runner/core/report_fan_out.hpp"

namespace runner {

ReportFanOut::ReportFanOut(std::vector<std::unique_ptr<ReportFormatter>> outputs)
    : outputs_(std::move(outputs)) {}

template <typename Event>
IoStatus ReportFanOut::to_each(const Event& event) {
    for (const std::unique_ptr<ReportFormatter>& output : outputs_) {
        // IoStatus tests true on failure, so outputs after the failing one do not see this event,
        // while those before it already have.
        if (IoStatus error = event(*output)) return error;
    }
    return {};
}

IoStatus ReportFanOut::run_started(const RunStart& start) {
    return to_each([&](ReportFormatter& output) { return output.run_started(start); });
}

IoStatus ReportFanOut::check_started(const CheckDescriptor& check) {
    return to_each([&](ReportFormatter& output) { return output.check_started(check); });
}

IoStatus ReportFanOut::check_timed_out(const CheckDescriptor& check) {
    return to_each([&](ReportFormatter& output) { return output.check_timed_out(check); });
}

IoStatus ReportFanOut::check_finished(const CompletedCheck& check, const RunState& state) {
    return to_each([&](ReportFormatter& output) { return output.check_finished(check, state); });
}

std::variant<bool, IoError> ReportFanOut::run_finished(const RunState& state) {
    bool passed = true;
    for (const std::unique_ptr<ReportFormatter>& output : outputs_) {
        const std::variant<bool, IoError> verdict = output->run_finished(state);
        if (const auto* error = std::get_if<IoError>(&verdict)) return *error;
        // Combined after the call, so a false from one output does not keep later ones from
        // getting run_finished. Verdicts true, false, true give false.
        passed = passed && std::get<bool>(verdict);
    }
    return passed;
}

IoStatus ReportFanOut::discovery_started() {
    return to_each([&](ReportFormatter& output) { return output.discovery_started(); });
}

IoStatus ReportFanOut::check_discovered(const CheckDescriptor& check, std::string_view kind_word) {
    return to_each([&](ReportFormatter& output) { return output.check_discovered(check, kind_word); });
}

IoStatus ReportFanOut::discovery_finished(const DiscoveryCounts& counts) {
    return to_each([&](ReportFormatter& output) { return output.discovery_finished(counts); });
}

void ReportFanOut::hold_check_results(bool hold) {
    // No status comes back, so the loop has no early end; an output that does not override this
    // keeps the base's empty version.
    for (const std::unique_ptr<ReportFormatter>& output : outputs_) output->hold_check_results(hold);
}

}  // namespace runner
