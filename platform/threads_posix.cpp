#include "platform/threads.hpp"

#include <pthread.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

#include "platform/signal_stack.hpp"

namespace platform {
namespace {

// Linux keeps 15 bytes of a thread's name.
constexpr std::size_t system_thread_name_bytes = 15;

// Asked once: every thread start lays out its stack in pages, and the call is not free.
std::size_t page_size() {
    static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    return page;
}

// How far apart the compiler's stack-clash probes of a big frame are (GCC's
// stack-clash-protection-guard-size): 64 KiB on 64-bit ARM, a 4 KiB page elsewhere. A guard
// narrower than that can be stepped over by a probe into whatever is mapped below.
#if defined(__aarch64__)
constexpr std::size_t stack_probe_interval = 64 * 1024;
#else
constexpr std::size_t stack_probe_interval = 4 * 1024;
#endif

// Whole pages, and at least one probe interval, so a big frame's probes fault in the guard.
std::size_t guard_bytes() {
    static const std::size_t bytes = [] {
        const std::size_t page = page_size();
        return std::max(page, (stack_probe_interval + page - 1) / page * page);
    }();
    return bytes;
}

struct Start {
    void (*entry)(void*);
    void* argument;
    OwnStack stack;
};

// Room for the thread's start record, after the alternate signal stack, aligned for it.
constexpr std::size_t start_slot_bytes =
    (sizeof(Start) + alignof(std::max_align_t) - 1) / alignof(std::max_align_t) * alignof(std::max_align_t);

// A stack laid out as the thread library lays out its own, an inaccessible guard below the stack
// proper so an overflow faults just as it would there, followed by a second guard, the thread's
// alternate signal stack and its start record: made once per kept stack rather than per thread.
// The start record lives there so that the new thread frees nothing: a thread that frees gets a
// malloc cache of its own, built and torn down for nothing.
//     [guard][stack proper][guard][alternate signal stack][start record]
std::size_t mapping_bytes(std::size_t bytes) {
    return guard_bytes() + bytes + guard_bytes() + alternate_signal_stack_size() + start_slot_bytes;
}

char* stack_low(const OwnStack& stack) {
    return static_cast<char*>(stack.memory) + guard_bytes();
}

char* alternate_stack(const OwnStack& stack) {
    return stack_low(stack) + stack.bytes + guard_bytes();
}

void* start_slot(const OwnStack& stack) {
    return alternate_stack(stack) + alternate_signal_stack_size();
}

std::optional<OwnStack> map_stack(std::size_t bytes) {
    void* memory = ::mmap(nullptr, mapping_bytes(bytes), PROT_READ | PROT_WRITE,
                          MAP_PRIVATE | MAP_ANONYMOUS | MAP_STACK, -1, 0);
    if (memory == MAP_FAILED) return std::nullopt;
    const OwnStack stack{memory, bytes};
    if (::mprotect(memory, guard_bytes(), PROT_NONE) != 0 ||
        ::mprotect(stack_low(stack) + bytes, guard_bytes(), PROT_NONE) != 0) {
        ::munmap(memory, mapping_bytes(bytes));
        return std::nullopt;
    }
    return stack;
}

void unmap_stack(const OwnStack& stack) {
    ::munmap(stack.memory, mapping_bytes(stack.bytes));
}

void* trampoline(void* raw) {
    const Start start = *static_cast<Start*>(raw);
    // One the library's stack could not hold was allocated for the thread.
    if (start.stack.memory == nullptr) delete static_cast<Start*>(raw);
    {
        // First, so that even a stack too small for the entry can be reported.
        const AlternateSignalStack signal_stack =
            start.stack.memory != nullptr ? AlternateSignalStack(stack_low(start.stack), start.stack.bytes,
                                                                 alternate_stack(start.stack))
                                          : AlternateSignalStack();
        start.entry(start.argument);
    }
    return nullptr;
}

// Kept for the next thread when there is room to note it, else unmapped.
void give_back(ThreadStacks* stacks, const OwnStack& stack) {
    if (stacks != nullptr) {
        try {
            stacks->keep(stack);
            return;
        } catch (const std::bad_alloc&) {
        }
    }
    unmap_stack(stack);
}

// Only sizes that the thread library keeps exactly (whole pages) get a stack of this layer,
// so a thread's usable stack and its reported size are the same either way.
bool own_stack_fits(std::size_t bytes) {
    return own_thread_stacks_allowed() && bytes % page_size() == 0 &&
           bytes <= SIZE_MAX - 2 * guard_bytes() - alternate_signal_stack_size() - start_slot_bytes;
}

}  // namespace

std::size_t minimum_stack_size() {
    // Not a constant with every C library (it may ask the system), and asked on every start.
    static const std::size_t minimum = PTHREAD_STACK_MIN;
    return minimum;
}

ThreadStacks::~ThreadStacks() {
    for (const OwnStack& stack : kept_) unmap_stack(stack);
}

namespace {

// Attributes asking for the stack of `own`, or, without one, for `bytes` of the library's own.
Status set_stack(pthread_attr_t& attributes, OwnStack& own, std::size_t bytes, ThreadStacks* stacks) {
    if (own.memory != nullptr && ::pthread_attr_setstack(&attributes, stack_low(own), own.bytes) != 0) {
        // The library makes one instead.
        give_back(stacks, own);
        own = {};
    }
    if (own.memory != nullptr) return {};
    if (const int refused = ::pthread_attr_setstacksize(&attributes, bytes)) {
        return Error("pthread_attr_setstacksize", errno_code(refused));
    }
    // The library's one guard page is narrower than a probe interval on some targets.
    if (const int refused = ::pthread_attr_setguardsize(&attributes, guard_bytes())) {
        return Error("pthread_attr_setguardsize", errno_code(refused));
    }
    return {};
}

}  // namespace

Result<ThreadHandle> start_thread(void (*entry)(void*), void* argument, std::size_t stack_size,
                                  ThreadStacks* stacks) {
    const std::size_t bytes = std::max<std::size_t>(stack_size, minimum_stack_size());
    OwnStack own;
    if (stacks != nullptr && own_stack_fits(bytes)) {
        std::optional<OwnStack> found = stacks->take(bytes);
        if (!found) found = map_stack(bytes);
        // No memory for a stack is what the thread library reports as no thread to spare.
        if (!found) return Error("mmap", errno_code(EAGAIN));
        own = *found;
    }
    pthread_attr_t attributes;
    if (const int refused = ::pthread_attr_init(&attributes)) {
        if (own.memory != nullptr) give_back(stacks, own);
        return Error("pthread_attr_init", errno_code(refused));
    }
    if (const Status set = set_stack(attributes, own, bytes, stacks); !set) {
        ::pthread_attr_destroy(&attributes);
        return set.error();
    }
    // In the stack's mapping when there is one; the thread frees only one allocated here.
    std::unique_ptr<Start> allocated;
    Start* start = nullptr;
    if (own.memory != nullptr) {
        start = new (start_slot(own)) Start{entry, argument, own};
    } else {
        try {
            allocated = std::make_unique<Start>(Start{entry, argument, own});
        } catch (const std::bad_alloc&) {
            ::pthread_attr_destroy(&attributes);
            throw;
        }
        start = allocated.get();
    }
    pthread_t thread{};
    const int refused = ::pthread_create(&thread, &attributes, trampoline, start);
    ::pthread_attr_destroy(&attributes);
    if (refused == 0) {
        (void)allocated.release();  // the thread owns it now
        return ThreadHandle{static_cast<std::uintptr_t>(thread), own};
    }
    if (own.memory != nullptr) give_back(stacks, own);
    return Error("pthread_create", errno_code(refused));
}

void join_thread(ThreadHandle thread, ThreadStacks* stacks) {
    // A thread not known to have ended keeps its stack, even if that leaks it.
    if (::pthread_join(static_cast<pthread_t>(thread.value), nullptr) != 0) return;
    if (thread.stack.memory != nullptr) give_back(stacks, thread.stack);
}

std::uint64_t current_thread_id() {
    return static_cast<std::uint64_t>(::gettid());
}

bool is_main_thread() {
    return ::gettid() == ::getpid();
}

void name_current_thread(std::string_view name) {
    // No allocation: a worker names itself before its check runs, where memory may be short.
    std::size_t end = std::min(name.size(), system_thread_name_bytes);
    // When the name is cut, never cut a multi-byte character in two.
    if (end < name.size()) {
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    }
    char terminated[system_thread_name_bytes + 1] = {};
    name.copy(terminated, end);
    (void)::pthread_setname_np(::pthread_self(), terminated);
}

}  // namespace platform
