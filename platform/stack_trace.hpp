// The calling thread's stack as text, for the failure reports that ask for one.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

namespace platform {

struct StackFrame {
    std::uintptr_t address = 0;
    std::string function;  // empty: unknown
    std::string file;      // empty: unknown
    int line = 0;
};

// Whether the frames read so far, innermost first, are all the caller will show.
using FramesSuffice = std::function<bool(std::span<const StackFrame>)>;

// The calling thread's frames, innermost first, starting at the caller of this function; a call
// inlined at a frame comes as a frame of its own, before the one it was inlined into. Function,
// file and line are filled in where the program's debug information tells them. With `enough`,
// read only until it holds: frames beyond are not read, nor the debug information of the
// objects they lie in.
std::vector<StackFrame> stack_frames(const FramesSuffice& enough = {});

// "stack backtrace:" and one numbered frame per line: the function, then its file and line on the
// next line where known; otherwise the frame's address (with its symbol when one is known).
std::string stack_trace_text(std::span<const StackFrame> frames);

// Both in one: the trace of the caller's stack.
std::string stack_trace_text();

}  // namespace platform
