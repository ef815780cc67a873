/*
 * Ignores SIGPIPE for the whole process, replacing any handler set earlier.
 */
#include "platform/broken_pipe.hpp"

#include <csignal>

namespace platform {

void ignore_broken_pipe_signal() {
    (void)std::signal(SIGPIPE, SIG_IGN);
}

}  // namespace platform
