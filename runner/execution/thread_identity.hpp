// Who the calling thread is to the run: its role and the name reports give it.
#pragma once

#include <string_view>

namespace runner {

// What the calling thread is to the run, for failure reports and fatal lines.
enum class ThreadRole {
    Main,     // the process's main thread, which coordinates: "main"
    Check,    // a check's worker: named after the check
    Helper,   // a thread a check started and handed its capture on to: named after that check
    Unnamed,  // any other thread: never "main", since it is not
};

// The calling thread's name in failure reports: the check's full name (the system keeps only
// 15 bytes of it) on a worker, or on a helper while it writes into a check's capture; "main" on
// the main thread; "<unnamed>" on any other. The name is kept by view: it must outlive the
// thread's use of it (a check's name does). An empty name gives the thread its default back.
void set_thread_display_name(std::string_view name, ThreadRole role = ThreadRole::Check);
std::string_view thread_display_name();
ThreadRole thread_role();

inline constexpr std::string_view unnamed_thread_name = "<unnamed>";

}  // namespace runner
