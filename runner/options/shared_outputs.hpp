// The rule that no two outputs of a run share a file.
#pragma once

#include <optional>
#include <string>

#include "runner/core/run_settings.hpp"

namespace runner {

// Standard output, standard error (which may share a file with each other, as on a terminal),
// the log file and the farm files this run writes: when two of them are the same file (same
// device and inode, or the same path for files not there yet), the message that refuses the
// run, naming both; one output would otherwise overwrite or delete another.
std::optional<std::string> shared_output_refusal(const RunSettings& settings);

}  // namespace runner
