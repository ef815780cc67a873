/*
 * Opens a file without blocking on a FIFO, moves the descriptor above 2, then clears O_NONBLOCK so
 * that later reads and writes wait as usual.
 */
#include "platform/open_without_waiting.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

Result<int> above_standard_streams(int fd) {
    if (fd > 2) return fd;
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    // Saved before close, which may overwrite errno.
    const int error = errno;
    ::close(fd);
    if (moved < 0) return Error("fcntl", errno_code(error));
    return moved;
}

Result<int> open_without_waiting(const std::string& path, int flags) {
    const int opened = ::open(path.c_str(), flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0666);
    if (opened < 0) return Error("open", path, errno_code(errno));
    Result<int> fd = above_standard_streams(opened);
    if (!fd) return fd;
    const int status = ::fcntl(*fd, F_GETFL);
    // Only O_NONBLOCK is cleared; the other status flags are written back as read.
    if (status == -1 || ::fcntl(*fd, F_SETFL, status & ~O_NONBLOCK) == -1) {
        const int error = errno;
        ::close(*fd);
        return Error("fcntl", path, errno_code(error));
    }
    return fd;
}

}  // namespace platform
