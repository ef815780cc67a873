// The runner's entry: any registry of checks can be handed to it.
#pragma once

#include <functional>
#include <span>

#include "runner/core/check.hpp"

namespace runner {

// Reads the process's arguments itself (argv[0] is the program name as invoked), selects, runs
// and reports. Ends the process with status 101 when the run fails or an option is refused;
// returns otherwise (help, listing, or a run without failure).
void run_registry(std::span<const CheckDescriptor> registry, int argc, char** argv);

// Called on the main thread once the run is over, however it ended (passed, failed, help,
// listing, refusal), before the process ends; workers given up on may still be running. False:
// it could not do its part (and said so), and the process ends with status 101.
using RunEndHook = std::function<bool()>;
void run_registry(std::span<const CheckDescriptor> registry, int argc, char** argv, const RunEndHook& at_end);

}  // namespace runner
