// The one loop that puts bytes on a descriptor: reports, captured output, farm files.
#pragma once

#include <string_view>

namespace platform {

// Writes all of `bytes` to descriptor `fd`, going on after short and interrupted writes.
// Returns 0, or the system's error number of the write that failed. Allocates nothing, so a
// signal handler may call it.
[[nodiscard]] int write_fully(int fd, std::string_view bytes);

}  // namespace platform
