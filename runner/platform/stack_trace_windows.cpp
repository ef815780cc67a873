// Addresses only: reading debug information would take the debugging library.
#include "runner/platform/stack_trace.hpp"

#include <cstdint>
#include <cstdio>

// Declared by hand, which spares the Windows headers; the signature must match the system's.
extern "C" __declspec(dllimport) unsigned short __stdcall RtlCaptureStackBackTrace(
    unsigned long frames_to_skip, unsigned long frames_to_capture, void** frames, unsigned long* hash);

namespace runner::platform {

std::string stack_trace_text() {
    void* frames[64];
    // Skipping one frame leaves out this function itself; stacks deeper than 64 frames are cut at
    // the outer end.
    const unsigned short count = RtlCaptureStackBackTrace(1, 64, frames, nullptr);
    std::string trace = "stack backtrace:\n";
    for (unsigned short i = 0; i < count; ++i) {
        // A 64-bit address takes 16 hex digits, so a line needs 26 bytes with its terminator.
        char line[48];
        std::snprintf(line, sizeof line, "%4u: 0x%jx\n", static_cast<unsigned>(i),
                      static_cast<std::uintmax_t>(reinterpret_cast<std::uintptr_t>(frames[i])));
        trace += line;
    }
    return trace;
}

}  // namespace runner::platform
