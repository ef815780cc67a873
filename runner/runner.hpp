// The runner's entry: any registry of checks can be handed to it.
#pragma once

#include <functional>
#include <span>
#include <string>

#include "runner/core/check.hpp"
#include "runner/core/check_hook.hpp"

namespace runner {

// Reads the process's arguments itself (argv[0] is the program name as invoked), selects, runs
// and reports. Ends the process with status 101 when the run fails or an option is refused;
// returns otherwise (help, listing, or a run without failure).
void run_registry(std::span<const CheckDescriptor> registry, int argc, char** argv);

// A document of the program's own among the run's outputs: its path is taken from the folder the
// run starts in and must not be the file of another output (the run is refused otherwise, and
// the document not written). It is written once the run is over, however it ended (passed,
// failed, help, listing, a refused option), as the JUnit document is; a document that cannot be
// written is reported and the process ends with status 101. A `hook` runs around every check
// body.
struct ProgramDocument {
    std::string variable;  // what names the path, for a refusal: "CHECK_GRAMMAR_COVERAGE"
    std::string what;      // "cannot write the grammar coverage to PATH: reason"
    std::string path;
    // Called on the main thread at the end; workers given up on may still be running.
    std::function<std::string()> contents;
};
void run_registry(std::span<const CheckDescriptor> registry, int argc, char** argv,
                  std::span<const ProgramDocument> documents, CheckHook* hook = nullptr);

}  // namespace runner
