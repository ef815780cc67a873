// Opening a file for writing on POSIX systems without ever waiting at the open, shared by the
// run's files (the log file, the JUnit document, the test farm's files). POSIX only.
#pragma once

#include <string>

#include "platform/call_error.hpp"

namespace platform {

// Opens `path` with `flags` (O_CLOEXEC added, mode 0666 for a new file) above the standard
// streams' descriptors. A FIFO without a reader fails with ENXIO at once, and a terminal never
// becomes the process's controlling terminal; writes block as usual afterwards.
Result<int> open_without_waiting(const std::string& path, int flags);

// Open descriptor `fd` itself, or, when it is one of 0 to 2 (a standard stream was closed), a
// copy above them; the original is closed either way when it is moved.
Result<int> above_standard_streams(int fd);

}  // namespace platform
