// wide_launcher.exe [NAME=VALUE]... -- PROGRAM [ARGUMENT]...
// Starts PROGRAM with the arguments and the environment variables given, as UTF-16 code units,
// waits for it and exits with its status; its standard streams are the launcher's own. In NAME,
// VALUE and each ARGUMENT, "\uXXXX" (four hexadecimal digits) stands for one code unit, so that
// a lone surrogate, which no UTF-8 command line can carry, reaches the program. The variables
// are added to (or replace those of) the launcher's own environment.
// Status 120 with a line on standard error when the launcher itself cannot do its work.
#include <cstdio>
#include <string>
#include <vector>

#include "platform/windows_api.hpp"

namespace {

// The Windows calls used here beside the system layer's own, declared with the same names for
// the types.
namespace win32 {

using namespace platform::win32;

struct StartupInfo {
    Dword size;
    wchar_t* reserved;
    wchar_t* desktop;
    wchar_t* title;
    Dword x;
    Dword y;
    Dword x_size;
    Dword y_size;
    Dword x_count_chars;
    Dword y_count_chars;
    Dword fill_attribute;
    Dword flags;
    unsigned short show_window;
    unsigned short reserved2_size;
    unsigned char* reserved2;
    Handle standard_input;
    Handle standard_output;
    Handle standard_error;
};

struct ProcessInformation {
    Handle process;
    Handle thread;
    Dword process_id;
    Dword thread_id;
};

inline constexpr Dword std_input_handle = static_cast<Dword>(-10);
inline constexpr Dword use_standard_handles = 0x00000100;
inline constexpr Dword handle_flag_inherit = 0x00000001;
inline constexpr Dword unicode_environment = 0x00000400;

extern "C" {
__declspec(dllimport) wchar_t* __stdcall GetEnvironmentStringsW();
__declspec(dllimport) Bool __stdcall FreeEnvironmentStringsW(wchar_t* block);
__declspec(dllimport) Bool __stdcall SetHandleInformation(Handle object, Dword mask, Dword flags);
__declspec(dllimport) Bool
    __stdcall CreateProcessW(const wchar_t* application, wchar_t* command_line, void* process_attributes,
                             void* thread_attributes, Bool inherit_handles, Dword creation_flags,
                             void* environment, const wchar_t* current_directory, StartupInfo* startup_info,
                             ProcessInformation* process_information);
__declspec(dllimport) Bool __stdcall GetExitCodeProcess(Handle process, Dword* exit_code);
}

}  // namespace win32

constexpr int launcher_failed = 120;

int hex_digit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// "\uXXXX" becomes that code unit; anything else stays as it is.
std::wstring unescaped(const wchar_t* given) {
    const std::wstring text(given);
    std::wstring out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\\' && i + 6 <= text.size() && text[i + 1] == L'u') {
            int unit = 0;
            bool hex = true;
            for (std::size_t k = 2; hex && k < 6; ++k) {
                const int digit = hex_digit(text[i + k]);
                hex = digit >= 0;
                unit = unit * 16 + digit;
            }
            if (hex) {
                out.push_back(static_cast<wchar_t>(unit));
                i += 5;
                continue;
            }
        }
        out.push_back(text[i]);
    }
    return out;
}

// One argument, quoted when it must be, so that CommandLineToArgvW gives it back unchanged:
// backslashes count only before a quote, where each is doubled.
void append_quoted(std::wstring& line, const std::wstring& argument) {
    if (!argument.empty() && argument.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
        line += argument;
        return;
    }
    line.push_back(L'"');
    std::size_t backslashes = 0;
    for (const wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        line.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        backslashes = 0;
        line.push_back(c);
    }
    line.append(backslashes * 2, L'\\');
    line.push_back(L'"');
}

std::wstring variable_name(const std::wstring& entry) {
    // A name may begin with "=" (the drive variables "=C:"), so the separator is searched after it.
    return entry.substr(0, entry.find(L'=', 1));
}

// The launcher's environment with the given entries added or replacing those of the same name
// (names compared as Windows does, without regard to case), as one block of NUL-ended entries.
std::vector<wchar_t> environment_block(const std::vector<std::wstring>& given) {
    const auto same_name = [](const std::wstring& a, const std::wstring& b) {
        if (a.size() != b.size()) return false;
        for (std::size_t i = 0; i < a.size(); ++i) {
            const auto fold = [](wchar_t c) {
                return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - 32) : c;
            };
            if (fold(a[i]) != fold(b[i])) return false;
        }
        return true;
    };
    std::vector<std::wstring> entries;
    wchar_t* const own = win32::GetEnvironmentStringsW();
    for (const wchar_t* entry = own; entry != nullptr && *entry != 0;
         entry += std::wstring(entry).size() + 1) {
        bool replaced = false;
        for (const std::wstring& added : given)
            replaced = replaced || same_name(variable_name(entry), variable_name(added));
        if (!replaced) entries.emplace_back(entry);
    }
    if (own != nullptr) win32::FreeEnvironmentStringsW(own);
    entries.insert(entries.end(), given.begin(), given.end());
    std::vector<wchar_t> block;
    for (const std::wstring& entry : entries) {
        block.insert(block.end(), entry.begin(), entry.end());
        block.push_back(0);
    }
    block.push_back(0);
    if (entries.empty()) block.push_back(0);
    return block;
}

int launch(int count, wchar_t** arguments) {
    int i = 1;
    std::vector<std::wstring> variables;
    for (; i < count && std::wstring(arguments[i]) != L"--"; ++i) {
        std::wstring entry = unescaped(arguments[i]);
        if (entry.find(L'=', 1) == std::wstring::npos) {
            std::fprintf(stderr, "wide_launcher: a variable needs NAME=VALUE: %ls\n", arguments[i]);
            return launcher_failed;
        }
        variables.push_back(std::move(entry));
    }
    if (i + 1 >= count) {
        std::fprintf(stderr, "usage: wide_launcher [NAME=VALUE]... -- PROGRAM [ARGUMENT]...\n");
        return launcher_failed;
    }
    const std::wstring program = arguments[i + 1];
    std::wstring line;
    append_quoted(line, program);
    for (int k = i + 2; k < count; ++k) {
        line.push_back(L' ');
        append_quoted(line, unescaped(arguments[k]));
    }
    std::vector<wchar_t> environment = environment_block(variables);

    win32::StartupInfo startup{};
    startup.size = sizeof startup;
    startup.flags = win32::use_standard_handles;
    startup.standard_input = win32::GetStdHandle(win32::std_input_handle);
    startup.standard_output = win32::GetStdHandle(win32::std_output_handle);
    startup.standard_error = win32::GetStdHandle(win32::std_error_handle);
    for (const win32::Handle handle :
         {startup.standard_input, startup.standard_output, startup.standard_error}) {
        win32::SetHandleInformation(handle, win32::handle_flag_inherit, win32::handle_flag_inherit);
    }
    win32::ProcessInformation process{};
    if (!win32::CreateProcessW(program.c_str(), line.data(), nullptr, nullptr, 1, win32::unicode_environment,
                               environment.data(), nullptr, &startup, &process)) {
        std::fprintf(stderr, "wide_launcher: cannot start %ls (error %lu)\n", program.c_str(),
                     win32::GetLastError());
        return launcher_failed;
    }
    win32::WaitForSingleObject(process.process, win32::infinite);
    win32::Dword status = launcher_failed;
    if (!win32::GetExitCodeProcess(process.process, &status)) status = launcher_failed;
    win32::CloseHandle(process.thread);
    win32::CloseHandle(process.process);
    return static_cast<int>(status);
}

}  // namespace

int main() {
    int count = 0;
    wchar_t** arguments = win32::CommandLineToArgvW(win32::GetCommandLineW(), &count);
    if (arguments == nullptr) {
        std::fprintf(stderr, "wide_launcher: cannot read the command line\n");
        return launcher_failed;
    }
    const int status = launch(count, arguments);
    win32::LocalFree(arguments);
    return status;
}
