#include "runner/console/console_palette.hpp"

#include <algorithm>
#include <ostream>
#include <string>

namespace runner::console {
namespace {

constexpr ConsoleAttributes intensity = 0x8;

// Console colour bits are blue 1, green 2, red 4, the reverse of the palette's order.
constexpr ConsoleAttributes console_bits(unsigned number) {
    constexpr ConsoleAttributes by_palette[8] = {0x0, 0x4, 0x2, 0x6, 0x1, 0x5, 0x3, 0x7};
    const ConsoleAttributes bits = by_palette[number % 8];
    return (number % 16) >= 8 ? static_cast<ConsoleAttributes>(bits | intensity) : bits;
}

constexpr ConsoleAttributes foreground_bits = 0x000F;

}  // namespace

ConsoleAttributes console_colour_attributes(unsigned number, ConsoleAttributes start) {
    return static_cast<ConsoleAttributes>((start & ~foreground_bits) | console_bits(number));
}

ConsoleAttributes console_reset_attributes(ConsoleAttributes start) {
    return start;
}

}  // namespace runner::console

#ifdef _WIN32
// Only the few console calls needed, declared here rather than taken from a platform header.
namespace runner::console::win32 {

using Handle = void*;
using Dword = unsigned long;
struct Coord {
    short x;
    short y;
};
struct SmallRect {
    short left;
    short top;
    short right;
    short bottom;
};
struct ScreenBufferInfo {
    Coord size;
    Coord cursor_position;
    unsigned short attributes;
    SmallRect window;
    Coord maximum_window_size;
};
constexpr Dword std_output_handle = static_cast<Dword>(-11);
constexpr int file_name_info_class = 2;

extern "C" {
__declspec(dllimport) Handle __stdcall GetStdHandle(Dword which);
__declspec(dllimport) int __stdcall GetConsoleMode(Handle console, Dword* mode);
__declspec(dllimport) int __stdcall GetConsoleScreenBufferInfo(Handle console, ScreenBufferInfo* info);
__declspec(dllimport) int __stdcall SetConsoleTextAttribute(Handle console, unsigned short attributes);
__declspec(dllimport) int __stdcall GetFileInformationByHandleEx(Handle file, int info_class, void* info,
                                                                 Dword size);
}

}  // namespace runner::console::win32

namespace runner::console {
namespace {

class ConsolePalette final : public Palette {
public:
    ConsolePalette(win32::Handle handle, ConsoleAttributes start) : handle_(handle), start_(start) {}

    void write(std::ostream& out, Tone tone, std::string_view text) const override {
        out.flush();
        win32::SetConsoleTextAttribute(handle_, console_colour_attributes(palette_number(tone), start_));
        out << text;
        out.flush();
        win32::SetConsoleTextAttribute(handle_, console_reset_attributes(start_));
    }

private:
    win32::Handle handle_;
    ConsoleAttributes start_;
};

// MSYS and Cygwin terminals are pipes named like "\msys-1888ae32e00d56aa-pty0-to-master".
bool is_msys_pty_pipe(win32::Handle handle) {
    struct {
        win32::Dword length;
        wchar_t name[260];
    } info{};
    if (!win32::GetFileInformationByHandleEx(handle, win32::file_name_info_class, &info, sizeof info)) {
        return false;
    }
    const std::size_t count = std::min<std::size_t>(info.length / sizeof(wchar_t), 260);
    const std::wstring name(info.name, count);
    const bool msys = name.find(L"msys-") != std::wstring::npos || name.find(L"cygwin-") != std::wstring::npos;
    return msys && name.find(L"-pty") != std::wstring::npos;
}

}  // namespace

std::unique_ptr<Palette> make_console_palette() {
    const win32::Handle handle = win32::GetStdHandle(win32::std_output_handle);
    win32::ScreenBufferInfo info{};
    const ConsoleAttributes start = win32::GetConsoleScreenBufferInfo(handle, &info)
                                        ? info.attributes
                                        : unreadable_console_attributes;
    return std::make_unique<ConsolePalette>(handle, start);
}

bool windows_stdout_is_terminal() {
    const win32::Handle handle = win32::GetStdHandle(win32::std_output_handle);
    win32::Dword mode = 0;
    return win32::GetConsoleMode(handle, &mode) != 0 || is_msys_pty_pipe(handle);
}

}  // namespace runner::console
#endif
