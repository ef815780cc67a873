// The last words of a process that a check (or the runner) ends by a fatal signal: the dying
// check's captured output on standard output, then one line on standard error naming the check
// and the signal, with a word about the stack when it ran out of stack. And the same for a check
// that ends the process by calling exit while the run goes on: that is a failed run, not a
// success.
#pragma once

#include <cstddef>
#include <string_view>

#include "platform/fatal_signals.hpp"
#include "runner/execution/thread_identity.hpp"

namespace runner {

// The status of a run that failed, was refused or had to stop.
inline constexpr int failed_run_status = 101;

// Once per process, before the first check starts.
void install_fatal_reports();

// Receives the pieces of a fatal line; async-signal-safe.
class FatalLineSink {
public:
    virtual void put(std::string_view bytes) = 0;

protected:
    ~FatalLineSink() = default;
};

// Composes the standard-error line for a fatal signal on a thread named `thread` with `role`;
// async-signal-safe.
void fatal_signal_line(FatalLineSink& sink, std::string_view thread, ThreadRole role,
                       const platform::FatalSignal& signal);

// The line for a check that ended the process by calling `call` ("exit" or "quick_exit") before
// the run finished: it names the check when the exiting thread belongs to one, else "a check".
void exit_mid_run_line(FatalLineSink& sink, std::string_view thread, ThreadRole role, std::string_view call);

// While a check runs: a process that ends through exit or quick_exit meanwhile (the check, or another, called
// it) is a failed run, whatever status was asked for: the exiting thread's captured output and
// the line above, then status 101. The runner's own ends never pass through exit while a check
// runs.
class RunningCheck {
public:
    RunningCheck();
    ~RunningCheck();
    RunningCheck(const RunningCheck&) = delete;
    RunningCheck& operator=(const RunningCheck&) = delete;
};

}  // namespace runner
