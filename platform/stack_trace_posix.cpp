#include "platform/stack_trace.hpp"

#include <cxxabi.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#ifdef CLI_PARSE_HAVE_LIBBACKTRACE
#include <backtrace.h>
#else
#include <execinfo.h>
#endif

namespace platform {
namespace {

using Frame = StackFrame;

std::string demangled(const char* name) {
    int status = 0;
    const std::unique_ptr<char, decltype(&std::free)> readable(
        abi::__cxa_demangle(name, nullptr, nullptr, &status), &std::free);
    return status == 0 && readable ? std::string(readable.get()) : std::string(name);
}

std::string hexadecimal(std::uintptr_t address) {
    char text[2 + 2 * sizeof address + 1];
    std::snprintf(text, sizeof text, "0x%jx", static_cast<std::uintmax_t>(address));
    return text;
}

}  // namespace

std::string stack_trace_text(std::span<const StackFrame> frames) {
    std::string trace = "stack backtrace:\n";
    for (std::size_t i = 0; i < frames.size(); ++i) {
        const Frame& frame = frames[i];
        std::string number = std::to_string(i);
        trace += std::string(number.size() < 4 ? 4 - number.size() : 0, ' ') + number + ": ";
        trace += frame.function.empty() ? hexadecimal(frame.address) : frame.function;
        trace += '\n';
        if (!frame.file.empty()) {
            trace += "             at " + frame.file + ':' + std::to_string(frame.line) + '\n';
        }
    }
    return trace;
}

namespace {

#ifdef CLI_PARSE_HAVE_LIBBACKTRACE

void ignore_error(void*, const char*, int) {}

// Reading the program's debug information is costly, so it is read on first use only; the
// library keeps what it read for the rest of the process and has no call to free it.
backtrace_state* debug_information() {
    static backtrace_state* const state =
        ::backtrace_create_state(nullptr, /*threaded=*/1, ignore_error, nullptr);
    return state;
}

void take_symbol(void* data, std::uintptr_t, const char* symbol, std::uintptr_t, std::uintptr_t) {
    if (symbol != nullptr) static_cast<Frame*>(data)->function = demangled(symbol);
}

// Called once per frame, and once more for each call inlined at that frame.
int take_frame(void* data, std::uintptr_t address, const char* file, int line, const char* function) {
    // The unwinder marks the end of the stack with an address of all ones.
    if (address == UINTPTR_MAX) return 0;
    Frame frame{address, function != nullptr ? demangled(function) : std::string(),
                file != nullptr ? file : std::string(), line};
    // Without debug information the symbol table may still name the function.
    if (function == nullptr) {
        ::backtrace_syminfo(debug_information(), address, take_symbol, ignore_error, &frame);
    }
    static_cast<std::vector<Frame>*>(data)->push_back(std::move(frame));
    return 0;
}

// `skip`: frames of this file's own above the caller's; noinline keeps their count fixed.
[[gnu::noinline]] std::vector<Frame> current_frames(int skip) {
    std::vector<Frame> frames;
    if (backtrace_state* state = debug_information()) {
        ::backtrace_full(state, skip + 1, take_frame, ignore_error, &frames);
    }
    return frames;
}

#else

[[gnu::noinline]] std::vector<Frame> current_frames(int skip) {
    void* addresses[64];
    const int count = ::backtrace(addresses, 64);
    std::vector<Frame> frames;
    for (int i = skip + 1; i < count; ++i)
        frames.push_back({reinterpret_cast<std::uintptr_t>(addresses[i]), {}, {}, 0});
    return frames;
}

#endif

}  // namespace

[[gnu::noinline]] std::vector<StackFrame> stack_frames() {
    return current_frames(1);
}

[[gnu::noinline]] std::string stack_trace_text() {
    const std::vector<StackFrame> frames = current_frames(1);
    return stack_trace_text(frames);
}

}  // namespace platform
