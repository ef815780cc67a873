/*
 * Rebuilds the arguments as UTF-8 from the wide command line, with argv as the fallback, and
 * switches stdout and stderr to binary mode.
 */
#include <cstdio>

#include "platform/process_start.hpp"
#include "platform/wide_text.hpp"
#include "platform/windows_api.hpp"

namespace platform {

std::vector<std::string> program_arguments(int argc, char** argv) {
    int count = 0;
    wchar_t** wide = win32::CommandLineToArgvW(win32::GetCommandLineW(), &count);
    if (wide == nullptr) return std::vector<std::string>(argv, argv + (argc > 0 ? argc : 0));
    std::vector<std::string> arguments;
    for (int i = 0; i < count; ++i) {
        // wchar_t is 16 bits on Windows, so each unit fits one char16_t.
        const std::u16string utf16(wide[i], wide[i] + std::char_traits<wchar_t>::length(wide[i]));
        arguments.push_back(utf8_from_utf16(utf16));
    }
    // The pointers and their strings share one block, freed once after the last copy.
    win32::LocalFree(wide);
    return arguments;
}

void use_binary_standard_streams() {
    (void)win32::_setmode(_fileno(stdout), win32::binary_mode);
    (void)win32::_setmode(_fileno(stderr), win32::binary_mode);
}

}  // namespace platform
