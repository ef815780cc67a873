// The JUnit document: results are kept and the whole suite is written at the run's end.
#pragma once

#include <ostream>
#include <string>
#include <vector>

#include "runner/core/report_formatter.hpp"

namespace runner {

// Class name and test name of a check as the document shows them.
struct JunitNames {
    std::string class_name;
    std::string test_name;
};
JunitNames junit_names(std::string_view name, CheckKind kind);

class JunitFormatter final : public ReportFormatter {
public:
    // `show_output`: also carry the captured output of passing checks.
    explicit JunitFormatter(std::ostream& out, bool show_output = false)
        : out_(out), show_output_(show_output) {}

    IoStatus run_started(const RunStart& start) override;
    IoStatus check_started(const CheckDescriptor& check) override;
    IoStatus check_timed_out(const CheckDescriptor& check) override;
    IoStatus check_finished(const CompletedCheck& check, const RunState& state) override;
    std::variant<bool, IoError> run_finished(const RunState& state) override;
    // A listing is written by the pretty format; these only refuse.
    IoStatus discovery_started() override;
    IoStatus check_discovered(const CheckDescriptor& check, std::string_view kind_word) override;
    IoStatus discovery_finished(const DiscoveryCounts& counts) override;

private:
    std::ostream& out_;
    bool show_output_;
    std::vector<CompletedCheck> records_;
};

}  // namespace runner
