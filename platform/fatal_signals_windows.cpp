#include "platform/fatal_signals.hpp"

#include <atomic>
#include <csignal>
#include <cstdio>

#include "platform/signal_stack.hpp"
#include "platform/windows_api.hpp"

namespace platform {

namespace {

struct ExceptionText {
    win32::Dword code;
    FatalSignal signal;
};

// The faults a process cannot go on from, told with the names of the signals that the C runtime
// gives them, as on other systems. An overflow is a fault at the stack's guard there too.
// clang-format off
constexpr ExceptionText fatal_exceptions[] = {
    {0xC0000005, {"SIGSEGV", "invalid memory reference"}},                 // access violation
    {0xC00000FD, {"SIGSEGV", "invalid memory reference", true}},           // stack overflow
    {0xC000001D, {"SIGILL", "illegal instruction"}},
    {0xC0000096, {"SIGILL", "illegal instruction"}},                       // privileged instruction
    {0xC0000094, {"SIGFPE", "arithmetic error"}},                          // integer division by zero
};
// clang-format on

constexpr long continue_search = 0;
constexpr long execute_handler = 1;

std::atomic<FatalSignalReporter> installed_reporter{nullptr};
std::atomic<win32::ExceptionFilter> earlier_filter{nullptr};

// Runs on the faulting thread, on what is left of its stack. Ending the process from here keeps
// the system's debugger and crash dialog out of it; its status is the exception's code.
long __stdcall on_unhandled_exception(win32::ExceptionPointers* exception) {
    const win32::Dword code = exception->record->code;
    for (const ExceptionText& text : fatal_exceptions) {
        if (text.code != code) continue;
        FatalSignal signal = text.signal;
        if (signal.stack_overflow) signal.stack_size = thread_stack_bounds().size;
        if (const FatalSignalReporter reporter = installed_reporter.load()) reporter(signal);
        return execute_handler;
    }
    const win32::ExceptionFilter earlier = earlier_filter.load();
    return earlier != nullptr ? earlier(exception) : continue_search;
}

// abort and terminate end here. The handler is reset before it is called; raised again, the
// signal ends the process as it would have.
extern "C" void on_abort(int number) {
    // The C runtime buffers standard error when it is no console: what the process wrote there
    // (the terminate handler's line) comes before the report, as it would on a console.
    std::fflush(nullptr);
    if (const FatalSignalReporter reporter = installed_reporter.load()) reporter({"SIGABRT", "aborted"});
    std::signal(number, SIG_DFL);
    std::raise(number);
}

}  // namespace

void install_fatal_signal_handlers(FatalSignalReporter reporter) {
    installed_reporter.store(reporter);
    static const bool installed = [] {
        // The main thread keeps some stack for the report too, as long as the process lives.
        static AlternateSignalStack main_stack;
        earlier_filter.store(win32::SetUnhandledExceptionFilter(on_unhandled_exception));
        std::signal(SIGABRT, on_abort);
        return true;
    }();
    (void)installed;
}

void call_in_forked_child(void (*)()) {}

void call_at_quick_exit(void (*)()) {}

}  // namespace platform
