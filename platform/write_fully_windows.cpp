/*
 * Drops what each _write took from the front of the view until nothing is left, so empty input
 * succeeds without a call.
 */
#include <io.h>

#include <algorithm>
#include <cerrno>
#include <climits>

#include "platform/write_fully.hpp"

namespace platform {

Status write_fully(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // _write returns its count as an int, which could not hold more.
        const auto chunk = static_cast<unsigned>(std::min<std::size_t>(bytes.size(), INT_MAX));
        const int written = ::_write(fd, bytes.data(), chunk);
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return Error("write", errno_code(errno));
        if (written == 0) return Error("write", errno_code(EIO));
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

}  // namespace platform
