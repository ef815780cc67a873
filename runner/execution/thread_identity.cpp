#include "runner/execution/thread_identity.hpp"

#include "platform/threads.hpp"

namespace runner {

namespace {

// A view, not a copy: naming a worker must not allocate, and thread-local state stays trivially
// destructible. Workers name themselves after their check, whose name outlives them. Empty: the
// thread was not named, and its role follows from whether it is the main thread.
thread_local std::string_view thread_name;
thread_local ThreadRole named_role = ThreadRole::Unnamed;

}  // namespace

void set_thread_display_name(std::string_view name, ThreadRole role) {
    thread_name = name;
    named_role = role;
}

ThreadRole thread_role() {
    if (!thread_name.empty()) return named_role;
    return platform::is_main_thread() ? ThreadRole::Main : ThreadRole::Unnamed;
}

std::string_view thread_display_name() {
    if (!thread_name.empty()) return thread_name;
    return platform::is_main_thread() ? std::string_view("main") : unnamed_thread_name;
}

}  // namespace runner
