#include <cerrno>
#include <new>
#include <string>

#include "platform/threads.hpp"
#include "platform/wide_text.hpp"
#include "platform/windows_api.hpp"

namespace platform {
namespace {

struct Start {
    void (*entry)(void*);
    void* argument;
};

unsigned __stdcall trampoline(void* raw) {
    const Start start = *static_cast<Start*>(raw);
    delete static_cast<Start*>(raw);
    start.entry(start.argument);
    return 0;
}

}  // namespace

// The allocation granularity: a smaller reservation is rounded up to it.
std::size_t minimum_stack_size() {
    return 64 * 1024;
}

// The system keeps no stack pages of a finished thread for the next, so nothing is kept here.
ThreadStacks::~ThreadStacks() = default;

Result<ThreadHandle> start_thread(void (*entry)(void*), void* argument, std::size_t stack_size,
                                  ThreadStacks*) {
    auto* start = new Start{entry, argument};
    unsigned id = 0;
    errno = 0;
    const std::uintptr_t thread =
        win32::_beginthreadex(nullptr, static_cast<unsigned>(stack_size), trampoline, start,
                              win32::stack_size_is_a_reservation, &id);
    if (thread != 0) return ThreadHandle{thread, {}};
    const int refused = errno;
    delete start;
    return Error("_beginthreadex", errno_code(refused));
}

void join_thread(ThreadHandle thread, ThreadStacks*) {
    const auto handle = reinterpret_cast<win32::Handle>(thread.value);
    win32::WaitForSingleObject(handle, win32::infinite);
    win32::CloseHandle(handle);
}

namespace {
// Static initialisation runs on the main thread, before the program's entry.
const std::uint64_t main_thread_id = win32::GetCurrentThreadId();
}  // namespace

bool is_main_thread() {
    return win32::GetCurrentThreadId() == main_thread_id;
}

std::uint64_t current_thread_id() {
    return win32::GetCurrentThreadId();
}

namespace {

using SetThreadDescriptionCall = long(__stdcall*)(win32::Handle thread, const wchar_t* description);

// Looked up rather than imported: systems before Windows 10 version 1607 lack the call, and an
// import of it would keep the programs from starting there at all.
SetThreadDescriptionCall set_thread_description() {
    const win32::Module kernel = win32::GetModuleHandleW(L"kernel32.dll");
    if (kernel == nullptr) return nullptr;
    return reinterpret_cast<SetThreadDescriptionCall>(win32::GetProcAddress(kernel, "SetThreadDescription"));
}

}  // namespace

void name_current_thread(std::string_view name) {
    static const SetThreadDescriptionCall describe = set_thread_description();
    if (describe == nullptr) return;
    // A name is a courtesy to debuggers: with memory short, the thread goes unnamed.
    try {
        const std::u16string utf16 = utf16_from_utf8(name);
        const std::wstring wide(utf16.begin(), utf16.end());
        (void)describe(win32::GetCurrentThread(), wide.c_str());
    } catch (const std::bad_alloc&) {
    }
}

}  // namespace platform
