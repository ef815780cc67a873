// Threads of the system's own, started with a chosen stack size, named, and joined.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/call_error.hpp"

namespace platform {

// A thread stack mapped by this layer rather than by the system's thread library.
struct OwnStack {
    void* memory = nullptr;  // the mapping, guard page included
    std::size_t bytes = 0;   // the stack proper, without the guard page
};

// Opaque: a started thread that must be joined exactly once.
struct ThreadHandle {
    std::uintptr_t value = 0;
    OwnStack stack;  // empty when the thread library made the stack
};

// Stacks of joined threads, kept for the next threads one starter creates. The thread library
// hands a finished thread's stack pages back to the system, so every new thread faulted in again
// the pages its work touches; a kept stack still has them. Only stacks of joined threads are
// kept: destroying the keeper never unmaps the stack of a thread still running.
class ThreadStacks {
public:
    ThreadStacks() = default;
    ~ThreadStacks();
    ThreadStacks(const ThreadStacks&) = delete;
    ThreadStacks& operator=(const ThreadStacks&) = delete;

    // For start_thread and join_thread: a kept stack of exactly `bytes`, if any; keeping one.
    std::optional<OwnStack> take(std::size_t bytes) {
        for (auto it = kept_.begin(); it != kept_.end(); ++it) {
            if (it->bytes != bytes) continue;
            const OwnStack found = *it;
            kept_.erase(it);
            return found;
        }
        return std::nullopt;
    }
    void keep(OwnStack stack) { kept_.push_back(stack); }

private:
    std::vector<OwnStack> kept_;
};

// The smallest stack the system gives a thread.
std::size_t minimum_stack_size();

// Runs `entry(argument)` on a new thread whose stack holds at least `stack_size` bytes
// (raised to the system's minimum). With `stacks`, the stack may be one kept there, and the
// thread is then joined with the same keeper. The thread has an alternate signal stack (see
// signal_stack.hpp) while `entry` runs. When the system refuses, the Error is
// out_of_resources() if it has no thread (or no memory for a stack) to spare right now.
Result<ThreadHandle> start_thread(void (*entry)(void*), void* argument, std::size_t stack_size,
                                  ThreadStacks* stacks = nullptr);

// Waits for the thread to end and releases it; its stack goes to `stacks` when given.
void join_thread(ThreadHandle thread, ThreadStacks* stacks = nullptr);

// The system's id of the calling thread, as shown in failure reports.
std::uint64_t current_thread_id();

// Whether the calling thread is the process's main thread (the one that ran the program's
// entry); async-signal-safe.
bool is_main_thread();

// Names the calling thread for debuggers and process lists; the system may keep only a prefix,
// and a name it refuses, or a system without a call for it, leaves the thread unnamed.
void name_current_thread(std::string_view name);

}  // namespace platform
