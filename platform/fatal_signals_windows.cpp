#include "platform/fatal_signals.hpp"

namespace platform {

// A plain fallback: the system's own crash handling stays in charge there.
void install_fatal_signal_handlers(FatalSignalReporter) {}

void call_in_forked_child(void (*)()) {}

void call_at_quick_exit(void (*)()) {}

}  // namespace platform
