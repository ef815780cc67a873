/*
 * Writes, touches and removes files through POSIX calls, turning errno into text at the point of
 * failure.
 */
#include "runner/platform/farm_files.hpp"
#include "runner/platform/write_fully.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace runner::platform {
namespace {

std::string system_text(int error) {
    return std::strerror(error);
}

// Descriptors 0 to 2 stay with the standard streams even when one of them is closed.
int open_above_standard_streams(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0666);
    if (fd < 0 || fd > 2) return fd;
    // If standard output is closed, open may return 1; this duplicates it to the lowest free
    // descriptor from 3 up. A failure gives -1, which callers handle like a failed open.
    const int moved = ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
    const int error = errno;
    ::close(fd);
    // Closing may have changed errno, and callers read it for their error text.
    errno = error;
    return moved;
}

}  // namespace

FileError write_whole_file(const std::string& path, std::string_view bytes) {
    const int fd = open_above_standard_streams(path, O_WRONLY | O_CREAT | O_TRUNC);
    if (fd < 0) return system_text(errno);
    if (const int error = write_fully(fd, bytes)) {
        ::close(fd);
        return system_text(error);
    }
    // A full disk may show only when the file is closed.
    if (::close(fd) != 0) return system_text(errno);
    return std::nullopt;
}

FileError touch_file(const std::string& path) {
    // Without O_TRUNC an existing file keeps its contents.
    const int fd = open_above_standard_streams(path, O_WRONLY | O_CREAT);
    if (fd < 0) return system_text(errno);
    // A null time means now; opening an existing file would not update its time by itself.
    const int touched = ::futimens(fd, nullptr);
    const int error = errno;
    ::close(fd);
    if (touched != 0) return system_text(error);
    return std::nullopt;
}

FileError remove_file(const std::string& path) {
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return system_text(errno);
    return std::nullopt;
}

}  // namespace runner::platform
