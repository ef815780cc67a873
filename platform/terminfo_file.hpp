// Reading a compiled terminal description from the database, the one file the runner reads.
#pragma once

#include <cstddef>
#include <string>

#include "platform/call_error.hpp"

namespace platform {

// The whole content of the regular file at `path` when it holds at most `limit` bytes. An Error
// when there is no such file, it is anything but a regular file (a directory, a FIFO, a
// device: Refusal::not_regular_file), it is larger (errc::file_too_large), or reading fails.
// Never waits: a FIFO with no writer or a device is refused at once, and at most `limit` + 1
// bytes are read.
Result<std::string> read_terminfo_file(const std::string& path, std::size_t limit);

}  // namespace platform
