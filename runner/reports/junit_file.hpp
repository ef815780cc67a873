// The console report and, besides it, the JUnit document in a file, for a test farm that reads
// the file while a person reads the console.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "runner/core/report_formatter.hpp"
#include "runner/reports/junit_formatter.hpp"

namespace runner {

// Every event goes to `console` unchanged, so the console report is the same byte for byte;
// the run's verdict is the console formatter's. The file is created (or emptied) at run start,
// so an unwritable path stops the run before any check, and written whole at run finish. A
// check without an execution time of its own is timed from its start to its result.
class JunitFileReport final : public ReportFormatter {
public:
    JunitFileReport(std::unique_ptr<ReportFormatter> console, std::string path, bool show_output)
        : console_(std::move(console)), path_(std::move(path)), junit_(document_, show_output) {}

    IoStatus run_started(const RunStart& start) override;
    IoStatus check_started(const CheckDescriptor& check) override;
    IoStatus check_timed_out(const CheckDescriptor& check) override;
    IoStatus check_finished(const CompletedCheck& check, const RunState& state) override;
    std::variant<bool, IoError> run_finished(const RunState& state) override;
    // A listing has no JUnit document: these go to the console only.
    IoStatus discovery_started() override;
    IoStatus check_discovered(const CheckDescriptor& check, std::string_view kind_word) override;
    IoStatus discovery_finished(const DiscoveryCounts& counts) override;

private:
    IoStatus write_file(std::string_view bytes) const;

    std::unique_ptr<ReportFormatter> console_;
    std::string path_;
    std::ostringstream document_;
    JunitFormatter junit_;
    std::map<std::string, std::chrono::steady_clock::time_point, std::less<>> started_;
};

}  // namespace runner
