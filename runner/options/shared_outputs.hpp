// The rule that no two outputs of a run share a file.
#pragma once

#include <optional>
#include <span>
#include <string>

#include "runner/core/run_settings.hpp"

namespace runner {

// A document a program built on the runner writes besides the run's own outputs.
struct ProgramOutput {
    std::string variable;  // what names it, "CHECK_GRAMMAR_COVERAGE"
    std::string path;
};

// The list of a run's outputs: standard output, standard error (which may share a file with each
// other, as on a terminal), the log file, the farm files this run writes and the program's own
// documents. When two of them are the same file as the system resolves their names (see
// platform::identify_file), the message that refuses the run, naming both; one output would
// otherwise overwrite or delete another.
std::optional<std::string> shared_output_refusal(const RunSettings& settings,
                                                 std::span<const ProgramOutput> program_outputs = {});

}  // namespace runner
