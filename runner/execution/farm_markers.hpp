// The files by which a test farm follows a run: the shard status file, touched when a sharded
// run starts, and the premature-exit marker, present from the start until the run's orderly end,
// so that a marker left behind tells the farm the process died instead of ending.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "runner/core/report_formatter.hpp"
#include "runner/core/run_settings.hpp"

namespace runner {

// Touches the file when the settings name one.
[[nodiscard]] IoStatus touch_shard_status_file(const RunSettings& settings);

class PrematureExitMarker {
public:
    // Creates the marker when the settings name one.
    [[nodiscard]] static std::variant<PrematureExitMarker, IoError> place(const RunSettings& settings);
    PrematureExitMarker(PrematureExitMarker&& other) noexcept : path_(std::move(other.path_)) {
        other.path_.reset();
    }
    PrematureExitMarker(const PrematureExitMarker&) = delete;
    PrematureExitMarker& operator=(const PrematureExitMarker&) = delete;
    PrematureExitMarker& operator=(PrematureExitMarker&&) = delete;
    // An orderly end: the marker goes.
    ~PrematureExitMarker();

private:
    explicit PrematureExitMarker(std::optional<std::string> path) : path_(std::move(path)) {}
    std::optional<std::string> path_;
};

}  // namespace runner
