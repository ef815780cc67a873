// Reading a compiled terminal description from the database, the one file the runner reads.
#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace platform {

// The whole content of the regular file at `path` when it holds at most `limit` bytes; empty
// when there is no such file, it is anything but a regular file (a directory, a FIFO, a
// device), it is larger, or reading fails. Never waits: a FIFO with no writer or a device is
// refused at once, and at most `limit` + 1 bytes are read.
std::optional<std::string> read_terminfo_file(const std::string& path, std::size_t limit);

}  // namespace platform
