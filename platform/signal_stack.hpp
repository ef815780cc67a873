// A thread's alternate signal stack, so that even a thread whose own stack is used up can still
// report a fatal signal; and where the thread's stack lies, so that the report can tell an
// overflow. Every thread gets its alternate stack through this one class, which also keeps the
// sanitizers' rules about such stacks.
#pragma once

#include <cstddef>
#include <cstdint>

namespace platform {

// The calling thread's alternate signal stack while the object lives. Without memory for it the
// thread simply has none; a thread that already has one from an outer object keeps it, and this
// one does nothing.
class AlternateSignalStack {
public:
    // From the allocator.
    AlternateSignalStack();
    // For a thread whose stack this layer made, first thing on it: `alternate` (of
    // alternate_signal_stack_size() bytes, in the stack's own mapping) is the thread's for the
    // rest of its life, and the stack's bounds are known without asking the system. The memory
    // must outlive the thread.
    AlternateSignalStack(void* stack_low, std::size_t stack_size, void* alternate);
    ~AlternateSignalStack();
    AlternateSignalStack(const AlternateSignalStack&) = delete;
    AlternateSignalStack& operator=(const AlternateSignalStack&) = delete;

private:
    void* memory_ = nullptr;  // from the allocator, freed here
    bool adopted_ = false;
};

// The size of an alternate signal stack: room for the handler's few frames.
std::size_t alternate_signal_stack_size();

// Whether a thread may run on a stack this layer maps, with its alternate signal stack in the
// same mapping.
bool own_thread_stacks_allowed();

// Where the calling thread's stack lies, as its alternate signal stack noted it: plain data, read
// by a signal handler. Zero when unknown.
struct ThreadStackBounds {
    std::uintptr_t low = 0;
    std::size_t size = 0;
    std::uintptr_t page = 4096;
};
ThreadStackBounds thread_stack_bounds();

}  // namespace platform
