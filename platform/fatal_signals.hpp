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
// stack (see signal_stack.hpp); every other thread that is to report needs one of its own. A handler calls
// `reporter`, then restores the signal's default action and raises it again, so the process still ends by
// that signal. A forked child starts without them.
void install_fatal_signal_handlers(FatalSignalReporter reporter);

// Calls `handler` in the child of every later fork, on its only thread, before fork returns
// there: for what the parent set up that must not act for the child. No fork on Windows.
void call_in_forked_child(void (*handler)());

// Calls `handler` when the process ends through quick_exit, as atexit does for exit; nothing where
// the library offers no such registration (MinGW).
void call_at_quick_exit(void (*handler)());

}  // namespace platform
