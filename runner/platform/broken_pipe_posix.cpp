/*
 * Ignores SIGPIPE for the whole process, so writing to a closed pipe returns an error instead of
 * ending the run.
 */
#include "runner/platform/broken_pipe.hpp"

#include <csignal>

namespace runner::platform {

void ignore_broken_pipe_signal() {
    (void)std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace runner::platform
