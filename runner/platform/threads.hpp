// Threads of the system's own, started with a chosen stack size, named, and joined.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace runner::platform {

// Opaque: a started thread that must be joined exactly once.
struct ThreadHandle {
    std::uintptr_t value = 0;
};

struct ThreadStart {
    std::optional<ThreadHandle> thread;  // empty when the system refused
    bool out_of_threads = false;         // the refusal means no thread to spare right now
    std::string refusal;                 // the system's text for any other refusal
};

// The smallest stack the system gives a thread.
std::size_t minimum_stack_size();

// Runs `entry(argument)` on a new thread whose stack holds at least `stack_size` bytes
// (raised to the system's minimum).
ThreadStart start_thread(void (*entry)(void*), void* argument, std::size_t stack_size);

// Waits for the thread to end and releases it.
void join_thread(ThreadHandle thread);

// The system's id of the calling thread, as shown in failure reports.
std::uint64_t current_thread_id();

// Names the calling thread for debuggers and process lists; the system may keep only a prefix,
// and a name it refuses is simply not set.
void name_current_thread(std::string_view name);

}  // namespace runner::platform
