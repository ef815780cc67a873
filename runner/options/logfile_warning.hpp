// The deprecation warning of --logfile, placed where it cannot spoil a report.
#pragma once

#include <optional>
#include <string>

#include "runner/core/run_settings.hpp"

namespace runner {

enum class WarningStream { StandardOutput, StandardError };

struct LogfileWarning {
    std::string text;
    WarningStream stream;
};

// Absent without --logfile. A console run's report begins with a line break, so there the
// warning has none of its own; JSON lines and an XML document must stay readable, so those
// formats get it on standard error; a listing starts at once, so it gets a line break.
[[nodiscard]] std::optional<LogfileWarning> logfile_warning(const RunSettings& settings);

}  // namespace runner
