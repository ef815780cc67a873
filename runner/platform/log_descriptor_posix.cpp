#include "runner/platform/log_descriptor.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace runner::platform {

std::variant<int, std::string> create_log_file(const std::string& path) {
    // Opened without waiting: a FIFO with no reader is an error at once, not a run that hangs
    // before its first check; writes block as usual afterwards.
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK | O_NOCTTY, 0666);
    if (fd < 0) return std::string(std::strerror(errno));
    const int status = ::fcntl(fd, F_GETFL);
    if (status == -1 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) == -1) {
        const int error = errno;
        ::close(fd);
        return std::string(std::strerror(error));
    }
    return fd;
}

void close_log_file(int descriptor) {
    ::close(descriptor);
}

}  // namespace runner::platform
