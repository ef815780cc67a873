#include "platform/standard_streams.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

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

Status standard_output_writable() {
    const int flags = ::fcntl(STDOUT_FILENO, F_GETFL);
    if (flags == -1) return Error("fcntl", errno_code(errno));
    // The placeholder of a closed output: a write would fail as on the closed descriptor.
    if ((flags & O_ACCMODE) == O_RDONLY) return Error("write", errno_code(EBADF));
    return {};
}

}  // namespace platform
