#include <vector>

#include "platform/environment.hpp"
#include "platform/wide_text.hpp"
#include "platform/windows_api.hpp"

namespace platform {

std::optional<std::string> environment_variable(std::string_view name) {
    const std::u16string utf16_name = utf16_from_utf8(name);
    const auto* wide_name = reinterpret_cast<const wchar_t*>(utf16_name.c_str());
    std::vector<wchar_t> buffer(256);
    for (;;) {
        win32::SetLastError(0);
        const win32::Dword length = win32::GetEnvironmentVariableW(wide_name, buffer.data(),
                                                                   static_cast<win32::Dword>(buffer.size()));
        // Zero is both "unset" and "set to the empty text"; only the error code tells them apart.
        if (length == 0) {
            if (win32::GetLastError() == win32::error_environment_variable_not_found) return std::nullopt;
            return std::string();
        }
        // Too small: the length asked for counts the terminating NUL. The value may grow between
        // the two calls, hence the loop.
        if (length >= buffer.size()) {
            buffer.resize(length + 1);
            continue;
        }
        return utf8_from_utf16(std::u16string_view(reinterpret_cast<const char16_t*>(buffer.data()), length));
    }
}

}  // namespace platform
