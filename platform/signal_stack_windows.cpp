#include "platform/signal_stack.hpp"

namespace platform {

// The system's own crash handling stays in charge there (see fatal_signals_windows.cpp), so no
// thread needs a stack of its own for it.
AlternateSignalStack::AlternateSignalStack() = default;
AlternateSignalStack::AlternateSignalStack(void*, std::size_t, void*) {}
AlternateSignalStack::~AlternateSignalStack() = default;

std::size_t alternate_signal_stack_size() {
    return 0;
}

bool own_thread_stacks_allowed() {
    return false;
}

ThreadStackBounds thread_stack_bounds() {
    return {};
}

}  // namespace platform
