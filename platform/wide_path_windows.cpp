/*
 * Carries names between UTF-8 and std::filesystem::path by copying UTF-16 units one for one, since
 * wchar_t is 16 bits wide on Windows.
 */
#include "platform/wide_path.hpp"

#include "platform/wide_text.hpp"

namespace platform {

std::filesystem::path wide_path(std::string_view utf8) {
    const std::u16string utf16 = utf16_from_utf8(utf8);
    return std::filesystem::path(std::wstring(utf16.begin(), utf16.end()));
}

std::string utf8_name(const std::filesystem::path& path) {
    const std::wstring& wide = path.native();
    return utf8_from_utf16(std::u16string(wide.begin(), wide.end()));
}

}  // namespace platform
