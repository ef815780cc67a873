// The calling thread's stack as text, for the failure reports that ask for one.
#pragma once

#include <string>

namespace runner::platform {

// "stack backtrace:" and one numbered frame per line, innermost first: the function, then its
// file and line on the next line where the program's debug information tells them; otherwise the
// frame's address (with its symbol when one is known).
std::string stack_trace_text();

}  // namespace runner::platform
