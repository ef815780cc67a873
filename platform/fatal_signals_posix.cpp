#include "platform/fatal_signals.hpp"

#include <pthread.h>
#include <signal.h>

#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#include "platform/signal_stack.hpp"

namespace platform {

namespace {

struct SignalText {
    int number;
    std::string_view name;
    std::string_view meaning;
};

// clang-format off
constexpr SignalText fatal_signals[] = {
    {SIGABRT, "SIGABRT", "aborted"},
    {SIGSEGV, "SIGSEGV", "invalid memory reference"},
    {SIGBUS, "SIGBUS", "bus error"},
    {SIGFPE, "SIGFPE", "arithmetic error"},
    {SIGILL, "SIGILL", "illegal instruction"},
};
// clang-format on

// A fault this close below a stack (its guard pages, or a frame that jumped them) is taken for
// an overflow of that stack.
constexpr std::uintptr_t overflow_reach = 64 * 1024;

std::atomic<FatalSignalReporter> installed_reporter{nullptr};

bool below_the_stack(int number, const siginfo_t* info, const ThreadStackBounds& stack) {
    if ((number != SIGSEGV && number != SIGBUS) || info == nullptr || stack.low == 0) return false;
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    return address < stack.low + stack.page && address + overflow_reach >= stack.low;
}

extern "C" void on_fatal_signal(int number, siginfo_t* info, void*) {
    const int saved_errno = errno;
    const ThreadStackBounds stack = thread_stack_bounds();
    FatalSignal signal{"a fatal signal", "", false, stack.size};
    for (const SignalText& text : fatal_signals) {
        if (text.number == number) {
            signal.name = text.name;
            signal.meaning = text.meaning;
        }
    }
    signal.stack_overflow = below_the_stack(number, info, stack);
    if (const FatalSignalReporter reporter = installed_reporter.load()) reporter(signal);
    errno = saved_errno;
    // SA_RESETHAND has put the default action back: raised again, the signal ends the process
    // once this handler returns (a fault would also recur at the faulting instruction).
    ::raise(number);
}

// A forked child's crash is its own: it ends by the signal with nothing of the parent's said.
void forget_fatal_signal_handlers() {
    installed_reporter.store(nullptr);
    for (const SignalText& text : fatal_signals) ::signal(text.number, SIG_DFL);
}

}  // namespace

void call_in_forked_child(void (*handler)()) {
    (void)::pthread_atfork(nullptr, nullptr, handler);
}

void call_at_quick_exit(void (*handler)()) {
    (void)std::at_quick_exit(handler);
}

void install_fatal_signal_handlers(FatalSignalReporter reporter) {
    installed_reporter.store(reporter);
    static const bool installed = [] {
        // The main thread's alternate stack lives as long as the process.
        static AlternateSignalStack main_stack;
        struct sigaction action {};
        action.sa_sigaction = on_fatal_signal;
        action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESETHAND;
        ::sigemptyset(&action.sa_mask);
        for (const SignalText& text : fatal_signals) ::sigaction(text.number, &action, nullptr);
        call_in_forked_child(forget_fatal_signal_handlers);
        return true;
    }();
    (void)installed;
}

}  // namespace platform
