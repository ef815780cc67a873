// The log file as a descriptor the report's writer can write to.
#pragma once

#include <string>

#include "platform/call_error.hpp"

namespace platform {

// Creates the file, truncating an existing one, for writing bytes exactly as given; the
// descriptor is never one of the standard streams' and is not inherited by child processes.
Result<int> create_log_file(const std::string& path);

void close_log_file(int descriptor);

}  // namespace platform
