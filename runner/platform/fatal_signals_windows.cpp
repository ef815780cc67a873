#include "runner/platform/fatal_signals.hpp"

#include <cstdio>

namespace runner::platform {

// A plain fallback: the system's own crash handling stays in charge there.
void install_fatal_signal_handlers(FatalSignalReporter) {}

AlternateSignalStack::AlternateSignalStack() = default;
AlternateSignalStack::~AlternateSignalStack() = default;

void write_signal_safe(int fd, std::string_view bytes) {
    std::FILE* stream = fd == 2 ? stderr : stdout;
    std::fwrite(bytes.data(), 1, bytes.size(), stream);
    std::fflush(stream);
}

}  // namespace runner::platform
