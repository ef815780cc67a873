// One composed piece of a report, handed to the stream and flushed at once, so progress shows
// while checks run and a line never interleaves with a check's own output.
#pragma once

#include <ostream>
#include <string_view>

#include "runner/core/report_formatter.hpp"

namespace runner {

[[nodiscard]] IoStatus write_piece(std::ostream& out, std::string_view piece);

// Flushes what was written since errno was last cleared. A failed stream gives an IoError
// carrying the system's error text when there is one.
[[nodiscard]] IoStatus flush_piece(std::ostream& out);

}  // namespace runner
