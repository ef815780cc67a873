#include "platform/terminfo_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace platform {
namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    int get() const { return fd_; }

private:
    int fd_;
};

}  // namespace

Result<std::string> read_terminfo_file(const std::string& path, std::size_t limit) {
    // Without O_NONBLOCK, opening a FIFO would wait for a writer forever; the type is checked
    // on the open descriptor, so nothing can swap the file between check and read.
    const FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
    if (file.get() < 0) return Error("open", path, errno_code(errno));
    struct stat status {};
    if (::fstat(file.get(), &status) != 0) return Error("fstat", path, errno_code(errno));
    if (!S_ISREG(status.st_mode)) return Error("fstat", path, Refusal::not_regular_file);
    std::string content(limit + 1, '\0');
    std::size_t filled = 0;
    while (filled < content.size()) {
        const ssize_t count = ::read(file.get(), content.data() + filled, content.size() - filled);
        if (count < 0 && errno == EINTR) continue;
        if (count < 0) return Error("read", path, errno_code(errno));
        if (count == 0) break;
        filled += static_cast<std::size_t>(count);
    }
    if (filled > limit) return Error("read", path, std::make_error_code(std::errc::file_too_large));
    content.resize(filled);
    return content;
}

}  // namespace platform
