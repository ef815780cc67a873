// What the checks' parses reach of the grammar, recorded when CHECK_GRAMMAR_COVERAGE names a
// file. Each check records into a slot of its own while it runs, so the parse path takes no
// lock; when the run ends, however it ends, the finished checks' slots are merged into one JSON
// document written to that file.
#pragma once

#include <span>

#include "runner/core/check.hpp"

// Declared only: the check file includes this header, and the engine's and the runner's entry
// headers would double the time it takes to compile.
namespace arg_parser {
class Coverage;
}

namespace check_coverage {

// The variable that names the file; unset, empty or not UTF-8 is off.
inline constexpr const char* variable = "CHECK_GRAMMAR_COVERAGE";

// The recording of the check running on this thread; none when coverage is off.
arg_parser::Coverage* current();

// runner::run_registry of `registry`. When coverage is asked for, each check body runs with its
// own recording, and the document of the finished checks is among the run's outputs: the runner
// writes it when the run ends, however it ends; a document that cannot be written is reported on
// standard error and fails the run.
void run(std::span<const runner::CheckDescriptor> registry, int argc, char** argv);

}  // namespace check_coverage
