#include "platform/log_descriptor.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/open_without_waiting.hpp"

namespace platform {

std::variant<int, std::string> create_log_file(const std::string& path) {
    // A FIFO with no reader is an error at once, not a run that hangs before its first check.
    const int fd = open_without_waiting(path, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) return std::string(std::strerror(errno));
    return fd;
}

void close_log_file(int descriptor) {
    ::close(descriptor);
}

}  // namespace platform
