// The standard library serves here: these files need nothing the console calls would add.
#include "runner/platform/farm_files.hpp"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace runner::platform {

FileError write_whole_file(const std::string& path, std::string_view bytes) {
    // Binary mode keeps line breaks as given instead of expanding them to CR LF.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return std::string(std::strerror(errno));
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Saved before fclose, which may overwrite errno.
    const int error = errno;
    const bool closed = std::fclose(file) == 0;
    if (!written) return std::string(std::strerror(error));
    // Closing flushes buffered bytes, so a write error may first appear here.
    if (!closed) return std::string(std::strerror(errno));
    return std::nullopt;
}

FileError touch_file(const std::string& path) {
    // Append mode creates a missing file and leaves an existing one's contents alone.
    std::FILE* file = std::fopen(path.c_str(), "ab");
    if (file == nullptr) return std::string(std::strerror(errno));
    std::fclose(file);
    std::error_code error;
    // Set explicitly, because opening without writing need not change the time.
    std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now(), error);
    if (error) return error.message();
    return std::nullopt;
}

FileError remove_file(const std::string& path) {
    std::error_code error;
    // A missing file makes remove return false without setting `error`, so it counts as done.
    std::filesystem::remove(path, error);
    if (error) return error.message();
    return std::nullopt;
}

}  // namespace runner::platform
