// The optional log file: one line per result (or per listed check), created before the first.
// One of the run's outputs beside the console report; it has no verdict of its own.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "runner/core/report_formatter.hpp"

namespace runner::console {

class LogFile final : public ReportFormatter {
public:
    // Creates the file, truncating an existing one.
    [[nodiscard]] static std::variant<std::unique_ptr<LogFile>, IoError> create(const std::string& path);
    ~LogFile() override;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    IoStatus run_started(const RunStart&) override { return {}; }
    IoStatus check_started(const CheckDescriptor&) override { return {}; }
    IoStatus check_timed_out(const CheckDescriptor&) override { return {}; }
    IoStatus check_finished(const CompletedCheck& check, const RunState& state) override;
    [[nodiscard]] std::variant<bool, IoError> run_finished(const RunState&) override { return true; }
    IoStatus discovery_started() override { return {}; }
    // "test name" or "benchmark name"
    IoStatus check_discovered(const CheckDescriptor& check, std::string_view kind_word) override;
    IoStatus discovery_finished(const DiscoveryCounts&) override { return {}; }

private:
    [[nodiscard]] IoStatus write_line(std::string_view line);

    explicit LogFile(int fd) : fd_(fd) {}
    int fd_;
};

// "ok parse_setup", "failed: message", "ignored: reason", ... with " <0.004s>" when timed.
std::string log_line(const CompletedCheck& check);

}  // namespace runner::console
