#include "platform/log_descriptor.hpp"

#include <fcntl.h>
#include <unistd.h>

#include "platform/open_without_waiting.hpp"

namespace platform {

Result<int> create_log_file(const std::string& path) {
    // A FIFO with no reader is an error at once, not a run that hangs before its first check.
    return open_without_waiting(path, O_WRONLY | O_CREAT | O_TRUNC);
}

void close_log_file(int descriptor) {
    ::close(descriptor);
}

}  // namespace platform
