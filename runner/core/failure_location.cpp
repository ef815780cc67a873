#include "runner/core/failure_location.hpp"

#include <cstdint>
#include <string>

namespace runner {

std::string_view project_relative(std::string_view file) {
    if (!file.starts_with('/')) return file;
    // Built without the prefix map: still no build machine's folders, only the runner's own.
    if (const auto at = file.rfind("/runner/"); at != std::string_view::npos) return file.substr(at + 1);
    return file.substr(file.rfind('/') + 1);
}

FailureLocation runner_location(std::source_location where) {
    return {std::string(project_relative(where.file_name())), static_cast<std::uint32_t>(where.line()),
            static_cast<std::uint32_t>(where.column())};
}

}  // namespace runner
