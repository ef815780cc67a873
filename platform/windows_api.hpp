// The few Windows calls the platform layer needs, declared here with our own names for the
// types instead of taking the system's headers (which define macros over common words).
#pragma once

#ifdef _WIN32
#include <cstddef>
#include <cstdint>

namespace platform::win32 {

using Handle = void*;
using Module = void*;
using Dword = unsigned long;
using Bool = int;
// What GetProcAddress gives: any procedure, to be cast to its own type before it is called.
using AnyProcedure = void (*)();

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

// Only the parts of an exception's record that are read.
struct ExceptionRecord {
    Dword code;
};
struct ExceptionPointers {
    ExceptionRecord* record;
    void* context;
};
using ExceptionFilter = long(__stdcall*)(ExceptionPointers* exception);

inline constexpr Dword std_output_handle = static_cast<Dword>(-11);
inline constexpr Dword std_error_handle = static_cast<Dword>(-12);
inline constexpr int file_name_info_class = 2;
inline constexpr Dword infinite = 0xFFFFFFFF;
inline constexpr unsigned code_page_utf8 = 65001;
inline constexpr Dword error_environment_variable_not_found = 203;

extern "C" {
__declspec(dllimport) Handle __stdcall GetStdHandle(Dword which);
__declspec(dllimport) Bool __stdcall GetConsoleMode(Handle console, Dword* mode);
__declspec(dllimport) Bool __stdcall GetConsoleScreenBufferInfo(Handle console, ScreenBufferInfo* info);
__declspec(dllimport) Bool __stdcall SetConsoleTextAttribute(Handle console, unsigned short attributes);
__declspec(dllimport) Bool
    __stdcall GetFileInformationByHandleEx(Handle file, int info_class, void* info, Dword size);
__declspec(dllimport) Dword __stdcall GetCurrentThreadId();
__declspec(dllimport) Handle __stdcall GetCurrentThread();
__declspec(dllimport) Module __stdcall GetModuleHandleW(const wchar_t* name);
__declspec(dllimport) AnyProcedure __stdcall GetProcAddress(Module module, const char* name);
__declspec(dllimport) Dword __stdcall WaitForSingleObject(Handle object, Dword milliseconds);
// From the synchronization library (Windows 8 and later).
__declspec(dllimport) Bool
    __stdcall WaitOnAddress(volatile void* address, void* compare, std::size_t size, Dword milliseconds);
__declspec(dllimport) void __stdcall WakeByAddressSingle(void* address);
__declspec(dllimport) Bool __stdcall CloseHandle(Handle object);
__declspec(dllimport) Dword __stdcall GetActiveProcessorCount(unsigned short group);
__declspec(dllimport) wchar_t* __stdcall GetCommandLineW();
__declspec(dllimport) wchar_t** __stdcall CommandLineToArgvW(const wchar_t* command_line, int* count);
__declspec(dllimport) void* __stdcall LocalFree(void* memory);
__declspec(dllimport) Dword
    __stdcall GetEnvironmentVariableW(const wchar_t* name, wchar_t* buffer, Dword size);
__declspec(dllimport) Dword __stdcall GetLastError();
__declspec(dllimport) ExceptionFilter __stdcall SetUnhandledExceptionFilter(ExceptionFilter filter);
__declspec(dllimport) Bool __stdcall SetThreadStackGuarantee(unsigned long* size);
__declspec(dllimport) void __stdcall SetLastError(Dword error);
// The C runtime's own.
std::uintptr_t _beginthreadex(void* security, unsigned stack_size, unsigned(__stdcall* start)(void*),
                              void* argument, unsigned flags, unsigned* thread_id);
int _setmode(int descriptor, int mode);
}

inline constexpr unsigned all_processor_groups = 0xFFFF;
inline constexpr int binary_mode = 0x8000;
// Reserve the stack size rather than commit it, as a thread's stack is on other systems.
inline constexpr unsigned stack_size_is_a_reservation = 0x00010000;

}  // namespace platform::win32
#endif
