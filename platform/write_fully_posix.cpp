#include "platform/write_fully.hpp"

#include <unistd.h>

#include <cerrno>

namespace platform {

Status write_fully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return Error("write", errno_code(errno));
        // Nothing written for a non-empty request: give up rather than spin.
        if (written == 0) return Error("write", errno_code(EIO));
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

}  // namespace platform
