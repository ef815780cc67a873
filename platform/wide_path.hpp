// File names on Windows: the runner's UTF-8 names in the wide form the system takes. Windows
// only; a narrow std::filesystem::path would be converted with the code page, which garbles a
// name or throws on one it cannot convert.
#pragma once

#ifdef _WIN32
#include <filesystem>
#include <string>
#include <string_view>

namespace platform {

// The path of a UTF-8 name, built from its wide form (see utf16_from_utf8).
std::filesystem::path wide_path(std::string_view utf8);

// The name of a path in UTF-8, a lone surrogate in its three-byte form (see utf8_from_utf16).
std::string utf8_name(const std::filesystem::path& path);

}  // namespace platform
#endif
