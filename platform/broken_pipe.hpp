// A reader that goes away is an I/O error to report, not a silent death of the process.
#pragma once

namespace platform {

// After this, writing to a pipe whose reader has closed fails with the system's error instead of
// ending the process.
void ignore_broken_pipe_signal();

}  // namespace platform
