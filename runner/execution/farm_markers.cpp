#include "runner/execution/farm_markers.hpp"

namespace runner {

namespace {

IoError file_error(const std::string& path, const std::string& system_text) {
    return IoError{path + ": " + system_text};
}

}  // namespace

IoStatus touch_shard_status_file(const RunSettings& settings) {
    if (!settings.shard_status_file) return {};
    if (auto error = platform::touch_file(*settings.shard_status_file)) {
        return file_error(*settings.shard_status_file, *error);
    }
    return {};
}

std::variant<PrematureExitMarker, IoError> PrematureExitMarker::place(const RunSettings& settings) {
    if (!settings.premature_exit_file) return PrematureExitMarker(std::nullopt, {});
    auto placed = platform::place_marker(*settings.premature_exit_file);
    if (const auto* error = std::get_if<std::string>(&placed)) {
        return file_error(*settings.premature_exit_file, *error);
    }
    // Removed by the name it had at the start, whatever folder the run has moved to since.
    return PrematureExitMarker(platform::fixed_path(*settings.premature_exit_file),
                               std::get<platform::PlacedMarker>(placed));
}

PrematureExitMarker::~PrematureExitMarker() {
    // Nothing is left to tell anyone at this point; a marker that stays reads as a crash, which
    // is the safe side.
    if (path_) platform::remove_marker(*path_, placed_);
}

}  // namespace runner
