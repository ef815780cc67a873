// The runner's entry: any registry of checks can be handed to it.
#pragma once

#include <span>

#include "runner/core/check.hpp"

namespace runner {

// Reads the process's arguments itself (argv[0] is the program name as invoked), selects, runs
// and reports. Ends the process with status 101 when the run fails or an option is refused;
// returns otherwise (help, listing, or a run without failure).
void run_registry(std::span<const CheckDescriptor> registry, int argc, char** argv);

}  // namespace runner
