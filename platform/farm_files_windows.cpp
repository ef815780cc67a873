// The standard library serves here: these files need nothing the console calls would add. The
// system gives no device and inode through it, so outputs are told apart by their names.
#include <fcntl.h>
#include <io.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "platform/farm_files.hpp"
#include "platform/wide_path.hpp"
#include "platform/write_fully.hpp"

namespace platform {
namespace {

// Binary mode keeps newlines from being translated, and no child process inherits the descriptor.
// The permission bits count only when _O_CREAT makes a new file. Failure is -1 with the reason in
// errno.
int open_binary(const std::filesystem::path& path, int flags) {
    return ::_wopen(path.c_str(), flags | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

}  // namespace

// Told apart by the absolute, lexically normal name.
std::optional<FileIdentity> identify_file(const std::string& path) {
    std::error_code error;
    const std::filesystem::path absolute = std::filesystem::absolute(wide_path(path), error);
    // Device and inode stay 0, so equality rests on the name: from C:\run, "a\..\b.xml" and
    // "b.xml" both give C:\run\b.xml.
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

Status touch_file(const std::string& path) {
    // Without _O_TRUNC an existing file keeps its contents. Opening it does not renew its time,
    // hence the separate step below.
    const int fd = open_binary(wide_path(path), _O_WRONLY | _O_CREAT);
    if (fd < 0) return Error("_wopen", path, errno_code(errno));
    ::_close(fd);
    std::error_code error;
    std::filesystem::last_write_time(wide_path(path), std::filesystem::file_time_type::clock::now(), error);
    if (error) return Error("last_write_time", path, error);
    return {};
}

Result<PlacedMarker> place_marker(const std::string& path) {
    std::error_code error;
    // A missing file or a failed query does not count as existing, so both go on to the open,
    // which creates the file or reports the error.
    const auto status = std::filesystem::status(wide_path(path), error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        return Error("status", path, Refusal::not_regular_file);
    }
    const int fd = open_binary(wide_path(path), _O_WRONLY | _O_CREAT);
    if (fd < 0) return Error("_wopen", path, errno_code(errno));
    // Not held open: an open file could not be removed at the end.
    ::_close(fd);
    return PlacedMarker{};
}

void remove_marker(const std::string& path, const PlacedMarker&) {
    std::error_code error;
    // The check matters because remove() would also delete an empty folder found at this path.
    if (std::filesystem::is_regular_file(wide_path(path), error))
        std::filesystem::remove(wide_path(path), error);
}

Result<DocumentFile> DocumentFile::open(const std::string& given) {
    const std::string path = fixed_path(given);
    std::error_code error;
    const auto status = std::filesystem::status(wide_path(path), error);
    if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
        // No _O_CREAT, since the target exists. The empty temporary name makes finish() stop after
        // the write, with no rename.
        const int fd = open_binary(wide_path(path), _O_WRONLY);
        if (fd < 0) return Error("_wopen", path, errno_code(errno));
        return DocumentFile(fd, path, {}, false);
    }
    // "report.xml" is written as "report.xml.tmp" in the same folder, so the rename stays on one
    // volume. _O_TRUNC empties a leftover from an earlier run.
    std::string temporary = path + ".tmp";
    const int fd = open_binary(wide_path(temporary), _O_WRONLY | _O_CREAT | _O_TRUNC);
    if (fd < 0) return Error("_wopen", temporary, errno_code(errno));
    return DocumentFile(fd, path, std::move(temporary), false);
}

// A temporary file here is left to the orderly end.
void DocumentFile::note_temporary() {}
void DocumentFile::forget_temporary() {}
void DocumentFile::remove_temporaries() {}

DocumentFile::~DocumentFile() {
    // Closed before the removal, as Windows refuses to delete a file held open this way.
    if (fd_ >= 0) ::_close(fd_);
    std::error_code error;
    if (!temporary_.empty()) std::filesystem::remove(wide_path(temporary_), error);
}

Status DocumentFile::finish(std::string_view bytes) {
    if (fd_ < 0) return Error("_write", path_, errno_code(EBADF));
    const int fd = fd_;
    // Given up before writing, so a second finish() fails with EBADF and the destructor cannot
    // close the descriptor twice.
    fd_ = -1;
    const Status written = write_fully(fd, bytes);
    // Closed even after a failed write, and before the rename, which an open descriptor would
    // block.
    const bool closed = ::_close(fd) == 0;
    if (!written) return Error("_write", path_, written.error().code());
    if (!closed) return Error("_close", path_, errno_code(errno));
    if (temporary_.empty()) return {};
    std::error_code error;
    std::filesystem::rename(wide_path(temporary_), wide_path(path_), error);
    // The temporary name is kept on failure, so the destructor still deletes that file.
    if (error) return Error("rename", temporary_, error);
    temporary_.clear();
    return {};
}

}  // namespace platform
