/*
 * Decides whether the `--logfile` warning is due, on which stream and with what ending.
 */
#include "runner/options/logfile_warning.hpp"

namespace runner {

std::optional<LogfileWarning> logfile_warning(const RunSettings& settings) {
    if (!settings.logfile) return std::nullopt;
    const std::string text = "warning: `--logfile` is deprecated";
    // Tested before the listing case, so a JSON or JUnit listing is also warned on standard error.
    if (settings.format == OutputFormat::Json || settings.format == OutputFormat::Junit) {
        return LogfileWarning{text + '\n', WarningStream::StandardError};
    }
    if (settings.list) return LogfileWarning{text + '\n', WarningStream::StandardOutput};
    return LogfileWarning{text, WarningStream::StandardOutput};
}

}  // namespace runner
