#include "runner/execution/farm_markers.hpp"

namespace runner {

namespace {

IoError file_error(const std::string& path, const platform::Error& error) {
    return IoError{path + ": " + error.system_text()};
}

}  // namespace

IoStatus touch_shard_status_file(const std::string& path) {
    if (const platform::Status touched = platform::touch_file(path); !touched) {
        return file_error(path, touched.error());
    }
    return {};
}

std::variant<PrematureExitMarker, IoError> PrematureExitMarker::place(const std::string& path,
                                                                      std::string fixed_path) {
    const platform::Result<platform::PlacedMarker> placed = platform::place_marker(path);
    if (!placed) return file_error(path, placed.error());
    return PrematureExitMarker(std::move(fixed_path), *placed);
}

PrematureExitMarker::~PrematureExitMarker() {
    // Nothing is left to tell anyone at this point; a marker that stays reads as a crash, which
    // is the safe side.
    if (path_) platform::remove_marker(*path_, placed_);
}

}  // namespace runner
