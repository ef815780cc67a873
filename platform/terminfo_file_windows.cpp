#include "platform/terminfo_file.hpp"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/wide_path.hpp"

namespace platform {

// Pipes and devices (\\.\pipe\..., CON) are not regular files, so the type check refuses them
// before anything opens them; the name is taken through its wide form, so that any value of
// TERMINFO or HOME reaches the file it names and none throws on conversion.
std::optional<std::string> read_terminfo_file(const std::string& path, std::size_t limit) {
    const std::filesystem::path file_path = wide_path(path);
    std::error_code error;
    if (!std::filesystem::is_regular_file(file_path, error) || error) return std::nullopt;
    std::ifstream file(file_path, std::ios::binary);
    if (!file) return std::nullopt;
    std::string content(limit + 1, '\0');
    file.read(content.data(), static_cast<std::streamsize>(content.size()));
    if (file.bad()) return std::nullopt;
    const auto filled = static_cast<std::size_t>(file.gcount());
    if (filled > limit) return std::nullopt;
    content.resize(filled);
    return content;
}

}  // namespace platform
