// Standard output that no capture takes: held per thread until a line ends (on a terminal) or a
// buffer's worth has gathered, as the console's own buffering would, so that a check printing
// many small pieces costs a system call per line or per buffer, not per piece. Only whole lines
// leave early, each thread's in one write, so lines of different threads stay whole. The rest
// leaves when the thread flushes, when its check ends, when it writes to standard error or a
// failure report, when it ends, and when the process ends.
#pragma once

#include <string_view>

namespace runner {

// Starts holding; `line_buffered`: a line's end hands the line on. Once per process (see
// route_standard_streams); before it, nothing is held and the functions below do nothing.
void hold_uncaptured_output(bool line_buffered);

// Bytes the calling thread wrote to standard output without a capture.
void append_uncaptured_output(std::string_view bytes);

// Hands on what waits: the calling thread's (when its check ends, or before it writes to
// standard error) or every thread's (when the run ends).
enum class UncapturedScope { ThisThread, AllThreads };
void flush_uncaptured_output(UncapturedScope scope);

// When the calling thread ends the process: the whole lines every other thread holds, without
// waiting for a lock (one held is passed over) and without allocating. Left in place: the
// process is ending.
void write_others_uncaptured_on_fatal_end();
// Then the calling thread's own, unlocked: it is dying and may itself hold the lock.
void write_own_uncaptured_on_fatal_end();

// In a forked child: what the parent's threads held is the parent's to write.
void forget_uncaptured_in_forked_child();

}  // namespace runner
