#include "runner/execution/farm_markers.hpp"

#include <algorithm>
#include <string_view>
#include <vector>

#include "text/utf8.hpp"

namespace runner {

namespace {

IoError file_error(const std::string& path, const std::string& system_text) {
    return IoError{path + ": " + system_text};
}

struct Output {
    std::string label;
    std::optional<std::string> path;  // empty for the standard streams
    std::optional<platform::FileIdentity> identity;
};

Output named_output(std::string_view role, const std::string& path) {
    return {std::string(role) + " `" + text::decode_lossy(path) + "`", path, platform::identify_file(path)};
}

bool same_file(const Output& a, const Output& b) {
    if (a.identity && b.identity) return *a.identity == *b.identity && !a.identity->character_device;
    // A name that reaches no file yet can only meet the same name.
    if (a.path && b.path && !a.identity && !b.identity) {
        return platform::normal_path(*a.path) == platform::normal_path(*b.path);
    }
    return false;
}

}  // namespace

IoStatus touch_shard_status_file(const RunSettings& settings) {
    if (!settings.shard_status_file) return {};
    if (auto error = platform::touch_file(*settings.shard_status_file)) {
        return file_error(*settings.shard_status_file, *error);
    }
    return {};
}

std::optional<std::string> shared_output_refusal(const RunSettings& settings) {
    std::vector<Output> outputs;
    outputs.push_back({"standard output", std::nullopt, platform::identify_output(1)});
    outputs.push_back({"standard error", std::nullopt, platform::identify_output(2)});
    if (settings.logfile) outputs.push_back(named_output("the log file", *settings.logfile));
    // A listing writes no document.
    if (settings.junit_file && !settings.list)
        outputs.push_back(named_output("XML_OUTPUT_FILE", *settings.junit_file));
    if (settings.shard_status_file) {
        outputs.push_back(named_output("TEST_SHARD_STATUS_FILE", *settings.shard_status_file));
    }
    if (settings.premature_exit_file) {
        outputs.push_back(named_output("TEST_PREMATURE_EXIT_FILE", *settings.premature_exit_file));
    }
    for (std::size_t i = 0; i < outputs.size(); ++i) {
        // Standard output and standard error (the first two) may well share a terminal or a file.
        for (std::size_t j = std::max<std::size_t>(i + 1, 2); j < outputs.size(); ++j) {
            if (same_file(outputs[i], outputs[j])) {
                return outputs[i].label + " and " + outputs[j].label +
                       " are the same file; each output of a run needs a file of its own";
            }
        }
    }
    return std::nullopt;
}

std::variant<PrematureExitMarker, IoError> PrematureExitMarker::place(const RunSettings& settings) {
    if (!settings.premature_exit_file) return PrematureExitMarker(std::nullopt, {});
    auto placed = platform::place_marker(*settings.premature_exit_file);
    if (const auto* error = std::get_if<std::string>(&placed)) {
        return file_error(*settings.premature_exit_file, *error);
    }
    return PrematureExitMarker(settings.premature_exit_file, std::get<platform::PlacedMarker>(placed));
}

PrematureExitMarker::~PrematureExitMarker() {
    // Nothing is left to tell anyone at this point; a marker that stays reads as a crash, which
    // is the safe side.
    if (path_) platform::remove_marker(*path_, placed_);
}

}  // namespace runner
