#include "platform/signal_stack.hpp"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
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

// Plain data, so a signal handler may read them.
thread_local ThreadStackBounds thread_stack;
thread_local bool thread_has_alternate_stack = false;

// Asked once: every worker notes its stack bounds in pages when it starts.
std::uintptr_t page_bytes() {
    static const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

void note_thread_stack() {
    pthread_attr_t attributes;
    if (::pthread_getattr_np(::pthread_self(), &attributes) != 0) return;
    void* low = nullptr;
    std::size_t size = 0;
    if (::pthread_attr_getstack(&attributes, &low, &size) == 0) {
        thread_stack = {reinterpret_cast<std::uintptr_t>(low), size, page_bytes()};
    }
    ::pthread_attr_destroy(&attributes);
}

bool use_alternate_stack(void* memory) {
    stack_t stack{};
    stack.ss_sp = memory;
    stack.ss_size = alternate_signal_stack_size();
    if (::sigaltstack(&stack, nullptr) != 0) return false;
    thread_has_alternate_stack = true;
    return true;
}

void drop_alternate_stack() {
    stack_t disable{};
    disable.ss_flags = SS_DISABLE;
    ::sigaltstack(&disable, nullptr);
    thread_has_alternate_stack = false;
}

// From the allocator, which keeps it for the next worker, rather than a mapping of its own:
// mapping and unmapping it for every check costs system calls and page-table flushes.
void* allocate_alternate_stack() {
    void* memory = std::malloc(alternate_signal_stack_size());
    if (memory == nullptr) return nullptr;
    if (!use_alternate_stack(memory)) {
        std::free(memory);
        return nullptr;
    }
    return memory;
}

}  // namespace

AlternateSignalStack::AlternateSignalStack() {
    // One per thread: a nested one (a helper's capture guard) leaves the outer one in place.
    if (thread_has_alternate_stack) return;
    note_thread_stack();
    memory_ = allocate_alternate_stack();
}

AlternateSignalStack::AlternateSignalStack(void* stack_low, std::size_t stack_size, void* alternate) {
    thread_stack = {reinterpret_cast<std::uintptr_t>(stack_low), stack_size, page_bytes()};
    adopted_ = use_alternate_stack(alternate);
    if (!adopted_) memory_ = allocate_alternate_stack();
}

AlternateSignalStack::~AlternateSignalStack() {
    if (adopted_) {
#if defined(__SANITIZE_ADDRESS__) || CLI_PARSE_CLANG_ADDRESS_SANITIZER
        // The address sanitizer unmaps the alternate stack a thread still has when it ends,
        // taking it for the one it made itself; this one belongs to a kept stack, so it is taken
        // down first.
        if (thread_has_alternate_stack) drop_alternate_stack();
#endif
        // Otherwise the thread keeps it until it ends, and the memory outlives the thread.
        return;
    }
    if (memory_ == nullptr) return;
    drop_alternate_stack();
    std::free(memory_);
}

std::size_t alternate_signal_stack_size() {
    // Worked out once: every thread start lays out its stack with it.
    static const std::size_t bytes = [] {
        const std::size_t page = page_bytes();
        const long minimum = ::sysconf(_SC_MINSIGSTKSZ);
        // Room for the handler's few frames, well above the system's minimum.
        const std::size_t size =
            std::max<std::size_t>(64 * 1024, minimum > 0 ? static_cast<std::size_t>(minimum) * 4 : 0);
        return (size + page - 1) / page * page;
    }();
    return bytes;
}

bool own_thread_stacks_allowed() {
#if defined(__SANITIZE_THREAD__)
    // The thread sanitizer enlarges the stacks the thread library makes for its own records and
    // cannot enlarge one given to it, so under it the library makes them all.
    return false;
#else
    return true;
#endif
}

ThreadStackBounds thread_stack_bounds() {
    return thread_stack;
}

}  // namespace platform
