#include "platform/signal_stack.hpp"

#include <cstdint>

#include "platform/windows_api.hpp"

namespace platform {

namespace {

// What a thread keeps of its stack for the crash filter once it has run out (see
// fatal_signals_windows.cpp): room for the report's few frames.
constexpr unsigned long stack_kept_for_the_report = 64 * 1024;

using StackLimitsCall = void(__stdcall*)(std::uintptr_t* low, std::uintptr_t* high);

// Looked up rather than imported: systems before Windows 8 lack the call, and an import of it
// would keep the programs from starting there at all.
StackLimitsCall stack_limits_call() {
    const win32::Module kernel = win32::GetModuleHandleW(L"kernel32.dll");
    if (kernel == nullptr) return nullptr;
    return reinterpret_cast<StackLimitsCall>(win32::GetProcAddress(kernel, "GetCurrentThreadStackLimits"));
}

}  // namespace

// No alternate stack on Windows: the system hands the crash filter the rest of the thread's own
// stack, and this keeps enough of it back.
AlternateSignalStack::AlternateSignalStack() {
    unsigned long kept = stack_kept_for_the_report;
    (void)win32::SetThreadStackGuarantee(&kept);
}
AlternateSignalStack::AlternateSignalStack(void*, std::size_t, void*) : AlternateSignalStack() {}
AlternateSignalStack::~AlternateSignalStack() = default;

std::size_t alternate_signal_stack_size() {
    return 0;
}

bool own_thread_stacks_allowed() {
    return false;
}

ThreadStackBounds thread_stack_bounds() {
    static const StackLimitsCall limits = stack_limits_call();
    if (limits == nullptr) return {};
    std::uintptr_t low = 0;
    std::uintptr_t high = 0;
    limits(&low, &high);
    return {low, static_cast<std::size_t>(high - low), 4096};
}

}  // namespace platform
