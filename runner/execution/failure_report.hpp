// The text written when a check or the runner raises a failure.
#pragma once

#include <source_location>
#include <string>
#include <string_view>
#include <vector>

#include "platform/stack_trace.hpp"
#include "runner/core/check.hpp"
#include "runner/core/failure_location.hpp"

namespace runner {

// "\nthread 'NAME' (TID) panicked at FILE:LINE:COLUMN:\nMESSAGE\n"
std::string failure_report_text(std::string_view thread, long thread_id, const FailureLocation& where,
                                std::string_view message);

inline constexpr std::string_view backtrace_hint =
    "note: run with `CHECK_BACKTRACE=1` environment variable to display a backtrace\n";

// Whether failure reports carry a stack trace in place of the hint: one setting for the whole
// process, because reports are written on worker threads, which must not read the environment.
// The runner's entry sets it from the environment before anything can fail or any worker
// starts; afterwards it is only read. Off until set.
void set_backtrace_requested(bool requested);
bool backtrace_requested();

// Out of a whole stack, innermost first, the frames of the check's own code: the runner's frames
// above them (the assertion that failed, the trace taking itself) and from the runner's frame
// that called the check downwards are left out. A stack with no such frames (no function names,
// say) is kept whole.
std::vector<platform::StackFrame> check_frames(std::vector<platform::StackFrame> frames);

// The trace of the check's own frames on the calling thread's stack: taken where a failure is
// raised, while the check's frames are still there.
std::string check_stack_trace();

// Writes the report for the calling thread into its capture, or to standard error, in one
// piece when it fits the 512-byte buffer. The first report of the process adds the hint line,
// unless a stack trace was requested, which is then written instead.
void report_failure(const FailureLocation& where, std::string_view message);
// The same, for a failure that carries the trace taken where it was raised (empty: none taken,
// so the trace is taken here if asked for).
void report_failure(const FailureLocation& where, std::string_view message, std::string_view trace);

}  // namespace runner
