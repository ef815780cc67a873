#include "platform/fatal_signals.hpp"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <cstdlib>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CLI_PARSE_CLANG_ADDRESS_SANITIZER 1
#endif
#endif
#ifndef CLI_PARSE_CLANG_ADDRESS_SANITIZER
#define CLI_PARSE_CLANG_ADDRESS_SANITIZER 0
#endif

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

// Where the calling thread's stack lies; plain data, so a handler may read it.
struct StackRange {
    std::uintptr_t low = 0;
    std::size_t size = 0;
    std::uintptr_t page = 4096;
};
thread_local StackRange thread_stack;
thread_local bool thread_has_alternate_stack = false;

// A fault this close below a stack (its guard pages, or a frame that jumped them) is taken for
// an overflow of that stack.
constexpr std::uintptr_t overflow_reach = 64 * 1024;

std::atomic<FatalSignalReporter> installed_reporter{nullptr};

void note_thread_stack() {
    pthread_attr_t attributes;
    if (::pthread_getattr_np(::pthread_self(), &attributes) != 0) return;
    void* low = nullptr;
    std::size_t size = 0;
    if (::pthread_attr_getstack(&attributes, &low, &size) == 0) {
        thread_stack = {reinterpret_cast<std::uintptr_t>(low), size,
                        static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE))};
    }
    ::pthread_attr_destroy(&attributes);
}

bool below_the_stack(int number, const siginfo_t* info) {
    if ((number != SIGSEGV && number != SIGBUS) || info == nullptr || thread_stack.low == 0) return false;
    const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
    return address < thread_stack.low + thread_stack.page && address + overflow_reach >= thread_stack.low;
}

extern "C" void on_fatal_signal(int number, siginfo_t* info, void*) {
    const int saved_errno = errno;
    FatalSignal signal{"a fatal signal", "", false, thread_stack.size};
    for (const SignalText& text : fatal_signals) {
        if (text.number == number) {
            signal.name = text.name;
            signal.meaning = text.meaning;
        }
    }
    signal.stack_overflow = below_the_stack(number, info);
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

std::size_t alternate_signal_stack_size() {
    const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    const long minimum = ::sysconf(_SC_MINSIGSTKSZ);
    // Room for the handler's few frames, well above the system's minimum.
    const std::size_t size =
        std::max<std::size_t>(64 * 1024, minimum > 0 ? static_cast<std::size_t>(minimum) * 4 : 0);
    return (size + page - 1) / page * page;
}

void adopt_thread_stacks(void* stack_low, std::size_t stack_size, void* alternate) {
    thread_stack = {reinterpret_cast<std::uintptr_t>(stack_low), stack_size,
                    static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE))};
    stack_t stack{};
    stack.ss_sp = alternate;
    stack.ss_size = alternate_signal_stack_size();
    // The thread keeps it until it ends, and the memory outlives the thread.
    if (::sigaltstack(&stack, nullptr) == 0) thread_has_alternate_stack = true;
}

void leave_thread_stacks() {
#if defined(__SANITIZE_ADDRESS__) || CLI_PARSE_CLANG_ADDRESS_SANITIZER
    // The address sanitizer unmaps the alternate stack a thread still has when it ends, taking it
    // for the one it made itself; this one belongs to a kept stack, so it is taken down first.
    if (!thread_has_alternate_stack) return;
    stack_t disable{};
    disable.ss_flags = SS_DISABLE;
    ::sigaltstack(&disable, nullptr);
    thread_has_alternate_stack = false;
#endif
}

AlternateSignalStack::AlternateSignalStack() {
    // One per thread: a nested one (a worker's capture guard) leaves the outer one in place.
    if (thread_has_alternate_stack) return;
    note_thread_stack();
    const std::size_t size = alternate_signal_stack_size();
    // From the allocator, which keeps it for the next worker, rather than a mapping of its own:
    // mapping and unmapping it for every check costs system calls and page-table flushes.
    void* memory = std::malloc(size);
    if (memory == nullptr) return;
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = size;
    if (::sigaltstack(&stack, nullptr) != 0) {
        std::free(memory);
        return;
    }
    memory_ = memory;
    thread_has_alternate_stack = true;
}

AlternateSignalStack::~AlternateSignalStack() {
    if (memory_ == nullptr) return;
    stack_t disable{};
    disable.ss_flags = SS_DISABLE;
    ::sigaltstack(&disable, nullptr);
    std::free(memory_);
    thread_has_alternate_stack = false;
}

}  // namespace platform
