/*
 * Writes and flushes before testing the stream once, so a failure in either step returns the
 * IoError.
 */
#include "runner/reports/write_piece.hpp"

namespace runner {

IoStatus write_piece(std::ostream& out, std::string_view piece) {
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    out.flush();
    if (!out) return IoError{"failed to write the report to its stream"};
    return std::nullopt;
}

}  // namespace runner
