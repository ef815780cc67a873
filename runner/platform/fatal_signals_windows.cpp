#include "runner/platform/fatal_signals.hpp"

namespace runner::platform {

// A plain fallback: the system's own crash handling stays in charge there.
void install_fatal_signal_handlers(FatalSignalReporter) {}

AlternateSignalStack::AlternateSignalStack() = default;
AlternateSignalStack::~AlternateSignalStack() = default;

}  // namespace runner::platform
