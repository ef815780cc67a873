// Addresses only: reading debug information would take the debugging library.
#include "platform/stack_trace.hpp"

#include <cstdint>
#include <cstdio>

extern "C" __declspec(dllimport) unsigned short __stdcall RtlCaptureStackBackTrace(
    unsigned long frames_to_skip, unsigned long frames_to_capture, void** frames, unsigned long* hash);

namespace platform {

namespace {

[[gnu::noinline]] std::vector<StackFrame> current_frames(unsigned long skip) {
    void* addresses[64];
    const unsigned short count = RtlCaptureStackBackTrace(skip + 1, 64, addresses, nullptr);
    std::vector<StackFrame> frames;
    for (unsigned short i = 0; i < count; ++i)
        frames.push_back({reinterpret_cast<std::uintptr_t>(addresses[i]), {}, {}, 0});
    return frames;
}

}  // namespace

std::string stack_trace_text(std::span<const StackFrame> frames) {
    std::string trace = "stack backtrace:\n";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        char line[48];
        std::snprintf(line, sizeof line, "%4u: 0x%jx\n", static_cast<unsigned>(i),
                      static_cast<std::uintmax_t>(frames[i].address));
        trace += line;
    }
    return trace;
}

// The addresses cost next to nothing to read here, so all are read whatever the caller needs.
[[gnu::noinline]] std::vector<StackFrame> stack_frames(const FramesSuffice&) {
    return current_frames(1);
}

[[gnu::noinline]] std::string stack_trace_text() {
    const std::vector<StackFrame> frames = current_frames(1);
    return stack_trace_text(frames);
}

}  // namespace platform
