// The one loop that puts bytes on a descriptor: reports, captured output, farm files.
#pragma once

#include <string_view>

#include "platform/call_error.hpp"

namespace platform {

// Writes all of `bytes` to descriptor `fd`, going on after short and interrupted writes; the
// Error is that of the write that failed. Allocates nothing, so a signal handler may call it.
Status write_fully(int fd, std::string_view bytes);

}  // namespace platform
