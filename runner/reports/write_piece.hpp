// One composed piece of a report, handed to the stream in one write.
#pragma once

#include <ostream>
#include <string_view>

#include "runner/execution/report_formatter.hpp"

namespace runner {

// Writes and flushes `piece` at once, so a line never interleaves with a check's own output.
[[nodiscard]] IoStatus write_piece(std::ostream& out, std::string_view piece);

}  // namespace runner
