// Signals that end the process (abort, bad memory access, arithmetic and instruction faults),
// turned into a last report before the process ends by them after all.
#pragma once

#include <cstddef>
#include <string_view>

namespace platform {

struct FatalSignal {
    std::string_view name;     // "SIGSEGV"
    std::string_view meaning;  // "invalid memory reference"
    // The fault lies just below the dying thread's stack: it ran out of stack.
    bool stack_overflow = false;
    std::size_t stack_size = 0;  // the dying thread's stack in bytes, 0 when unknown
};

// Runs on the dying thread, on its alternate signal stack: async-signal-safe calls only.
using FatalSignalReporter = void (*)(const FatalSignal&);

// Installs the handlers once per process and gives the calling thread an alternate signal
// stack. A handler calls `reporter`, then restores the signal's default action and raises it
// again, so the process still ends by that signal. A forked child starts without them.
void install_fatal_signal_handlers(FatalSignalReporter reporter);

// Calls `handler` in the child of every later fork, on its only thread, before fork returns
// there: for what the parent set up that must not act for the child. No fork on Windows.
void call_in_forked_child(void (*handler)());

// Calls `handler` when the process ends through quick_exit, as atexit does for exit; nothing where
// the library offers no such registration (MinGW).
void call_at_quick_exit(void (*handler)());

// An alternate signal stack for the calling thread while the object lives, so even a thread
// whose own stack is used up can still report; it also notes where that stack lies. Without
// memory for it the thread simply has none; a thread that already has one from an outer object
// keeps it, and this one does nothing.
//
// A thread started on a stack of this layer (see start_thread) has both already: its alternate
// stack lies in the same mapping, so no memory is taken for it per thread, and the stack's bounds
// are known without asking the system.
class AlternateSignalStack {
public:
    AlternateSignalStack();
    ~AlternateSignalStack();
    AlternateSignalStack(const AlternateSignalStack&) = delete;
    AlternateSignalStack& operator=(const AlternateSignalStack&) = delete;

private:
    void* memory_ = nullptr;
};

// The size of an alternate signal stack: room for the handler's few frames.
std::size_t alternate_signal_stack_size();

// For a thread whose stack this layer made, called first thing on it: notes the stack's bounds
// and takes `alternate` (of alternate_signal_stack_size() bytes) as the thread's alternate
// signal stack for the rest of its life. The memory must outlive the thread.
void adopt_thread_stacks(void* stack_low, std::size_t stack_size, void* alternate);
// Called last on such a thread, when its entry has returned.
void leave_thread_stacks();

}  // namespace platform
