// The optional log file: one line per result (or per listed check), created before the first.
#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "runner/execution/report_formatter.hpp"

namespace runner {

class LogFile {
public:
    // Creates the file, truncating an existing one.
    static std::variant<std::unique_ptr<LogFile>, IoError> create(const std::string& path);
    ~LogFile();
    LogFile(const LogFile&) = delete;
    LogFile& operator=(const LogFile&) = delete;

    [[nodiscard]] IoStatus write_line(std::string_view line);

private:
    explicit LogFile(int fd) : fd_(fd) {}
    int fd_;
};

// "ok parse_setup", "failed: message", "ignored: reason", ... with " <0.004s>" when timed.
std::string log_line(const CompletedCheck& check);

}  // namespace runner
