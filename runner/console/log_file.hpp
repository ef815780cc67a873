// The optional log file: one line per result (or per listed check), created before the first.
// One of the run's outputs beside the console report; it has no verdict of its own.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "runner/core/quiet_report.hpp"

namespace runner::console {

class LogFile final : public QuietReport {
public:
    // Creates the file, truncating an existing one.
    [[nodiscard]] static std::variant<std::unique_ptr<LogFile>, IoError> create(const std::string& path);
    ~LogFile() override;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    IoStatus check_finished(const CompletedCheck& check, const RunState& state) override;
    // "test name" or "benchmark name"
    IoStatus check_discovered(const CheckDescriptor& check, std::string_view kind_word) override;

private:
    [[nodiscard]] IoStatus write_line(std::string_view line);

    explicit LogFile(int fd) : fd_(fd) {}
    int fd_;
};

// "ok parse_setup", "failed: message", "ignored: reason", ... with " <0.004s>" when timed.
std::string log_line(const CompletedCheck& check);

}  // namespace runner::console
