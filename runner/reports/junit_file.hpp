// The JUnit document in a file beside the console report, for a test farm that reads the file
// while a person reads the console.
#pragma once

#include <chrono>
#include <map>
#include <memory>
#include <string>
#include <variant>

#include "platform/farm_files.hpp"
#include "runner/core/output_sink.hpp"
#include "runner/core/quiet_report.hpp"
#include "runner/reports/junit_formatter.hpp"

namespace runner {

// One of the run's outputs. The file is opened once, before the run, so an
// unwritable path stops the run before any check, and the document is put there whole at run
// finish (see platform::DocumentFile); a run that dies leaves the path as it was. A check
// without an execution time of its own is timed from its start to its result.
class JunitFileReport final : public QuietReport {
public:
    [[nodiscard]] static std::variant<std::unique_ptr<JunitFileReport>, IoError> open(const std::string& path,
                                                                                      bool show_output);

    IoStatus run_started(const RunStart& start) override;
    IoStatus check_started(const CheckDescriptor& check) override;
    IoStatus check_finished(const CompletedCheck& check, const RunState& state) override;
    [[nodiscard]] std::variant<bool, IoError> run_finished(const RunState& state) override;
    // A listing has no JUnit document, so the discovery events stay quiet.

private:
    JunitFileReport(std::string path, platform::DocumentFile file, bool show_output)
        : path_(std::move(path)), file_(std::move(file)), junit_(document_, show_output) {}

    std::string path_;
    platform::DocumentFile file_;
    MemorySink document_;
    JunitFormatter junit_;
    std::map<std::string, std::chrono::steady_clock::time_point, std::less<>> started_;
};

}  // namespace runner
