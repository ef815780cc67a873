#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "platform/farm_files.hpp"
#include "platform/open_without_waiting.hpp"
#include "platform/write_fully.hpp"

namespace platform {
namespace {

std::string system_text(int error) {
    return std::strerror(error);
}

constexpr std::string_view not_regular_text = "not a regular file";

FileIdentity identity_of(const struct stat& status) {
    return {static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino),
            S_ISCHR(status.st_mode)};
}

// A temporary file beside `path` for its next contents, with the mode a new file would get.
int temporary_beside(const std::string& path, std::string& temporary) {
    std::vector<char> name(path.begin(), path.end());
    for (const char c : std::string_view(".XXXXXX")) name.push_back(c);
    name.push_back('\0');
    const int fd = above_standard_streams(::mkostemp(name.data(), O_CLOEXEC));
    if (fd < 0) return fd;
    // Read while no other thread of the runner exists yet.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    (void)::fchmod(fd, 0666 & ~mask);
    temporary.assign(name.data());
    return fd;
}

}  // namespace

std::optional<FileIdentity> identify_file(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) return std::nullopt;
    return identity_of(status);
}

std::optional<FileIdentity> identify_output(int fd) {
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags == -1 || (flags & O_ACCMODE) == O_RDONLY) return std::nullopt;
    struct stat status {};
    if (::fstat(fd, &status) != 0) return std::nullopt;
    return identity_of(status);
}

std::string normal_path(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(path, error);
    return (error ? std::filesystem::path(path) : absolute).lexically_normal().string();
}

FileError touch_file(const std::string& path) {
    const int fd = open_without_waiting(path, O_WRONLY | O_CREAT);
    if (fd < 0) return system_text(errno);
    const int touched = ::futimens(fd, nullptr);
    const int error = errno;
    ::close(fd);
    if (touched != 0) return system_text(error);
    return std::nullopt;
}

std::variant<PlacedMarker, std::string> place_marker(const std::string& path) {
    // Looked at before it is opened: opening a device may already do something.
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) return std::string(not_regular_text);
    const int fd = open_without_waiting(path, O_WRONLY | O_CREAT);
    if (fd < 0) return system_text(errno);
    if (::fstat(fd, &status) != 0) {
        const int error = errno;
        ::close(fd);
        return system_text(error);
    }
    // Something else may have been put there between the look and the open.
    if (!S_ISREG(status.st_mode)) {
        ::close(fd);
        return std::string(not_regular_text);
    }
    return PlacedMarker{fd};
}

void remove_marker(const std::string& path, const PlacedMarker& placed) {
    if (placed.fd < 0) return;
    struct stat there {};
    struct stat ours {};
    if (::stat(path.c_str(), &there) == 0 && ::fstat(placed.fd, &ours) == 0 &&
        identity_of(there) == identity_of(ours)) {
        (void)::unlink(path.c_str());
    }
    ::close(placed.fd);
}

std::variant<DocumentFile, std::string> DocumentFile::open(const std::string& path) {
    struct stat status {};
    const bool exists = ::stat(path.c_str(), &status) == 0;
    if (exists && !S_ISREG(status.st_mode)) {
        const int fd = open_without_waiting(path, O_WRONLY);
        if (fd < 0) return system_text(errno);
        return DocumentFile(fd, path, {}, false);
    }
    std::string temporary;
    const int fd = temporary_beside(path, temporary);
    if (fd >= 0) return DocumentFile(fd, path, std::move(temporary), false);
    const int error = errno;
    // No temporary file in a folder we may not write to: a file we may write is then written
    // over, but still only at the end.
    if (exists && (error == EACCES || error == EPERM || error == EROFS)) {
        const int in_place = open_without_waiting(path, O_WRONLY);
        if (in_place >= 0) return DocumentFile(in_place, path, {}, true);
    }
    return system_text(error);
}

DocumentFile::~DocumentFile() {
    if (fd_ >= 0) ::close(fd_);
    if (!temporary_.empty()) (void)::unlink(temporary_.c_str());
}

FileError DocumentFile::finish(std::string_view bytes) {
    if (fd_ < 0) return system_text(EBADF);
    const int fd = fd_;
    fd_ = -1;
    int error = 0;
    if (in_place_ && ::ftruncate(fd, 0) != 0) error = errno;
    if (error == 0) error = write_fully(fd, bytes);
    // A full disk may show only when the file is closed.
    if (::close(fd) != 0 && error == 0) error = errno;
    if (error == 0 && !temporary_.empty()) {
        if (::rename(temporary_.c_str(), path_.c_str()) != 0) error = errno;
    }
    if (error == 0) temporary_.clear();
    return error == 0 ? FileError{} : FileError{system_text(error)};
}

}  // namespace platform
