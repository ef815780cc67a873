#include "platform/standard_streams.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace platform {

void reserve_standard_descriptors() {
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) != -1 || errno != EBADF) continue;
        // The lowest free number is this one, as the lower ones are open by now. Read-only, so a
        // write gets EBADF exactly as on the closed descriptor.
        const int placeholder = ::open("/dev/null", O_RDONLY);
        if (placeholder >= 0 && placeholder != fd) ::close(placeholder);
    }
}

std::optional<std::string> standard_output_writable() {
    const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
    if (flags == -1) return std::strerror(errno);
    if ((flags & O_ACCMODE) == O_RDONLY) return std::strerror(EBADF);
    return {};
}

}  // namespace platform
