// The files by which a test farm follows a run: the shard status file, touched when a sharded
// run starts, and the premature-exit marker, present from the start until the run's orderly end,
// so that a marker left behind tells the farm the process died instead of ending.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "platform/farm_files.hpp"
#include "runner/core/report_formatter.hpp"

namespace runner {

// Touches the file, creating it when it is missing.
[[nodiscard]] IoStatus touch_shard_status_file(const std::string& path);

class PrematureExitMarker {
public:
    // Creates the marker at `path`, or takes the regular file already there; any other kind of
    // file is refused. At the end it is removed by `fixed_path`, the name it had at the start,
    // whatever folder the run has moved to since.
    [[nodiscard]] static std::variant<PrematureExitMarker, IoError> place(const std::string& path,
                                                                          std::string fixed_path);
    PrematureExitMarker(PrematureExitMarker&& other) noexcept
        : path_(std::move(other.path_)), placed_(other.placed_) {
        other.path_.reset();
        other.placed_ = {};
    }
    PrematureExitMarker(const PrematureExitMarker&) = delete;
    PrematureExitMarker& operator=(const PrematureExitMarker&) = delete;
    PrematureExitMarker& operator=(PrematureExitMarker&&) = delete;
    // An orderly end: the marker goes, unless another file has taken its place.
    ~PrematureExitMarker();

private:
    PrematureExitMarker(std::optional<std::string> path, platform::PlacedMarker placed)
        : path_(std::move(path)), placed_(placed) {}
    std::optional<std::string> path_;
    platform::PlacedMarker placed_;
};

}  // namespace runner
