#include "runner/execution/farm_markers.hpp"

namespace runner {

namespace {

IoError file_error(const std::string& path, const platform::Error& error) {
    return IoError{path + ": " + error.system_text()};
}

}  // namespace

IoStatus touch_shard_status_file(const RunSettings& settings) {
    if (!settings.shard_status_file) return {};
    if (const platform::Status touched = platform::touch_file(*settings.shard_status_file); !touched) {
        return file_error(*settings.shard_status_file, touched.error());
    }
    return {};
}

std::variant<PrematureExitMarker, IoError> PrematureExitMarker::place(const RunSettings& settings) {
    if (!settings.premature_exit_file) return PrematureExitMarker(std::nullopt, {});
    const platform::Result<platform::PlacedMarker> placed =
        platform::place_marker(*settings.premature_exit_file);
    if (!placed) return file_error(*settings.premature_exit_file, placed.error());
    // Removed by the name it had at the start, whatever folder the run has moved to since.
    return PrematureExitMarker(platform::fixed_path(*settings.premature_exit_file), *placed);
}

PrematureExitMarker::~PrematureExitMarker() {
    // Nothing is left to tell anyone at this point; a marker that stays reads as a crash, which
    // is the safe side.
    if (path_) platform::remove_marker(*path_, placed_);
}

}  // namespace runner
