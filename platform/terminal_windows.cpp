/*
 * Decides whether standard output is a terminal by asking for its console mode first and then
 * looking at its pipe name, and reads or sets the console's text attributes. The handle is fetched
 * anew for each call, so none is stored.
 */
#include <algorithm>
#include <string>

#include "platform/pipe_name.hpp"
#include "platform/terminal.hpp"
#include "platform/windows_api.hpp"

namespace platform {
namespace {

win32::Handle standard_output() {
    return win32::GetStdHandle(win32::std_output_handle);
}

bool is_msys_pty_pipe(win32::Handle handle) {
    struct {
        win32::Dword length;  // in bytes
        wchar_t name[260];
    } info{};
    if (!win32::GetFileInformationByHandleEx(handle, win32::file_name_info_class, &info, sizeof info)) {
        return false;
    }
    // The name comes with a byte length and no terminator: 40 bytes make 20 characters, and the
    // cap of 260 keeps the copy inside the buffer.
    const std::size_t count = std::min<std::size_t>(info.length / sizeof(wchar_t), 260);
    const std::u16string name(info.name, info.name + count);
    return is_msys_pty_pipe_name(name);
}

}  // namespace

bool stdout_is_terminal() {
    const win32::Handle handle = standard_output();
    win32::Dword mode = 0;
    // GetConsoleMode fails on a pipe, so the name check runs only then.
    return win32::GetConsoleMode(handle, &mode) != 0 || is_msys_pty_pipe(handle);
}

bool has_console_attributes() {
    return true;
}

std::optional<std::uint16_t> read_console_attributes() {
    win32::ScreenBufferInfo info{};
    if (!win32::GetConsoleScreenBufferInfo(standard_output(), &info)) return std::nullopt;
    return info.attributes;
}

void set_console_attributes(std::uint16_t attributes) {
    (void)win32::SetConsoleTextAttribute(standard_output(), attributes);
}

}  // namespace platform
