// The small files a test farm asks a run for: a report written whole, a file touched, a marker
// removed. Each answers with the system's own error text when it fails.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace runner::platform {

using FileError = std::optional<std::string>;  // empty: done

// Creates the file, or truncates it, and writes `bytes` into it.
[[nodiscard]] FileError write_whole_file(const std::string& path, std::string_view bytes);

// Creates the file when it is missing, and sets its modification time to now.
[[nodiscard]] FileError touch_file(const std::string& path);

// Removes the file; one that is already gone is not an error.
[[nodiscard]] FileError remove_file(const std::string& path);

}  // namespace runner::platform
