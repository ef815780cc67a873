// The last words of a process that a check (or the runner) ends by a fatal signal: the dying
// check's captured output on standard output, then one line on standard error naming the check
// and the signal, with a word about the stack when it ran out of stack.
#pragma once

#include <cstddef>
#include <string_view>

#include "runner/platform/fatal_signals.hpp"

namespace runner {

// Once per process, before the first check starts.
void install_fatal_reports();

// Composes the standard-error line into `buffer` (cut short when it does not fit) and returns
// its length; async-signal-safe. `thread` is the dying thread's display name, `worker` whether
// it is a check's worker thread.
std::size_t fatal_signal_line(char* buffer, std::size_t capacity, std::string_view thread, bool worker,
                              const platform::FatalSignal& signal);

}  // namespace runner
