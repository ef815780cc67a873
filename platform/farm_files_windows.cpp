// The standard library serves here: these files need nothing the console calls would add. The
// system gives no device and inode through it, so outputs are told apart by their names.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "platform/farm_files.hpp"
#include "platform/wide_path.hpp"
#include "platform/write_fully.hpp"

namespace platform {
namespace {

int open_binary(const std::filesystem::path& path, int flags) {
    return ::_wopen(path.c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

}  // namespace

// Told apart by the absolute, lexically normal name.
std::optional<FileIdentity> identify_file(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(wide_path(path), error);
    return FileIdentity{.name = utf8_name((error ? wide_path(path) : absolute).lexically_normal())};
}

std::optional<FileIdentity> identify_output(int) {
    return std::nullopt;
}

std::string fixed_path(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(wide_path(path), error);
    return error ? path : utf8_name(absolute);
}

FileError touch_file(const std::string& path) {
    const int fd = open_binary(wide_path(path), _O_WRONLY | _O_CREAT);
    if (fd < 0) return std::string(std::strerror(errno));
    ::_close(fd);
    std::error_code error;
    std::filesystem::last_write_time(wide_path(path), std::filesystem::file_time_type::clock::now(), error);
    if (error) return error.message();
    return std::nullopt;
}

std::variant<PlacedMarker, std::string> place_marker(const std::string& path) {
    std::error_code error;
    const auto status = std::filesystem::status(wide_path(path), error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        return std::string("not a regular file");
    }
    const int fd = open_binary(wide_path(path), _O_WRONLY | _O_CREAT);
    if (fd < 0) return std::string(std::strerror(errno));
    // Not held open: an open file could not be removed at the end.
    ::_close(fd);
    return PlacedMarker{};
}

void remove_marker(const std::string& path, const PlacedMarker&) {
    std::error_code error;
    if (std::filesystem::is_regular_file(wide_path(path), error))
        std::filesystem::remove(wide_path(path), error);
}

std::variant<DocumentFile, std::string> DocumentFile::open(const std::string& given) {
    const std::string path = fixed_path(given);
    std::error_code error;
    const auto status = std::filesystem::status(wide_path(path), error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        const int fd = open_binary(wide_path(path), _O_WRONLY);
        if (fd < 0) return std::string(std::strerror(errno));
        return DocumentFile(fd, path, {}, false);
    }
    std::string temporary = path + ".tmp";
    const int fd = open_binary(wide_path(temporary), _O_WRONLY | _O_CREAT | _O_TRUNC);
    if (fd < 0) return std::string(std::strerror(errno));
    return DocumentFile(fd, path, std::move(temporary), false);
}

// A temporary file here is left to the orderly end.
void DocumentFile::note_temporary() {}
void DocumentFile::forget_temporary() {}
void DocumentFile::remove_temporaries() {}

DocumentFile::~DocumentFile() {
    if (fd_ >= 0) ::_close(fd_);
    std::error_code error;
    if (!temporary_.empty()) std::filesystem::remove(wide_path(temporary_), error);
}

FileError DocumentFile::finish(std::string_view bytes) {
    if (fd_ < 0) return std::string(std::strerror(EBADF));
    const int fd = fd_;
    fd_ = -1;
    const int written = write_fully(fd, bytes);
    const bool closed = ::_close(fd) == 0;
    if (written != 0) return std::string(std::strerror(written));
    if (!closed) return std::string(std::strerror(errno));
    if (temporary_.empty()) return std::nullopt;
    std::error_code error;
    std::filesystem::rename(wide_path(temporary_), wide_path(path_), error);
    if (error) return error.message();
    temporary_.clear();
    return std::nullopt;
}

}  // namespace platform
