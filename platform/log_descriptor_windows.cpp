#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>

#include "platform/log_descriptor.hpp"
#include "platform/wide_path.hpp"

namespace platform {

Result<int> create_log_file(const std::string& path) {
    // Binary, so the lines end as on every other system; a wide name, so any path opens.
    const int fd = ::_wopen(wide_path(path).c_str(),
                            _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
    if (fd < 0) return Error("_wopen", path, errno_code(errno));
    return fd;
}

void close_log_file(int descriptor) {
    ::_close(descriptor);
}

}  // namespace platform
