/*
 * Opens a log file, created or emptied, and returns its descriptor or the error text; the caller
 * hands the descriptor back to close_log_file.
 */
#include "runner/platform/log_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace runner::platform {

std::variant<int, std::string> create_log_file(const std::string& path) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return std::string(std::strerror(errno));
    return fd;
}

void close_log_file(int descriptor) {
    ::close(descriptor);
}

}  // namespace runner::platform
