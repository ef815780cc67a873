#include "platform/terminfo_file.hpp"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/wide_path.hpp"

namespace platform {

// Pipes and devices (\\.\pipe\..., CON) are not regular files, so the type check refuses them
// before anything opens them; the name is taken through its wide form, so that any value of
// TERMINFO or HOME reaches the file it names and none throws on conversion.
Result<std::string> read_terminfo_file(const std::string& path, std::size_t limit) {
    const std::filesystem::path file_path = wide_path(path);
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(file_path, error);
    if (error) return Error("status", path, error);
    if (!std::filesystem::exists(status)) {
        return Error("status", path, std::make_error_code(std::errc::no_such_file_or_directory));
    }
    if (!std::filesystem::is_regular_file(status)) return Error("status", path, Refusal::not_regular_file);
    std::ifstream file(file_path, std::ios::binary);
    if (!file) return Error("open", path, std::make_error_code(std::errc::io_error));
    std::string content(limit + 1, '\0');
    file.read(content.data(), static_cast<std::streamsize>(content.size()));
    if (file.bad()) return Error("read", path, std::make_error_code(std::errc::io_error));
    const auto filled = static_cast<std::size_t>(file.gcount());
    if (filled > limit) return Error("read", path, std::make_error_code(std::errc::file_too_large));
    content.resize(filled);
    return content;
}

}  // namespace platform
