// The optional log file: one line per result (or per listed check), created before the first.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "runner/core/report_formatter.hpp"
#include "runner/core/result_log.hpp"

namespace runner::console {

class LogFile final : public ResultLog {
public:
    // Creates the file, truncating an existing one.
    static std::variant<std::unique_ptr<LogFile>, IoError> create(const std::string& path);
    ~LogFile() override;
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    [[nodiscard]] IoStatus check_finished(const CompletedCheck& check) override;
    // "test name" or "benchmark name"
    [[nodiscard]] IoStatus check_listed(const CheckDescriptor& check, std::string_view kind_word) override;

private:
    [[nodiscard]] IoStatus write_line(std::string_view line);

    explicit LogFile(int fd) : fd_(fd) {}
    int fd_;
};

// "ok parse_setup", "failed: message", "ignored: reason", ... with " <0.004s>" when timed.
std::string log_line(const CompletedCheck& check);

}  // namespace runner::console
