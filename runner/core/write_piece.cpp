/*
 * Writes report text to a stream, flushes it, and turns a failed stream into an error value worded
 * from errno.
 */
#include "runner/core/write_piece.hpp"

#include <cerrno>
#include <string>
#include <system_error>

namespace runner {
namespace {

std::string io_error_text(int error_number) {
    if (error_number == 0) return "the output stream could not be written";
    return std::system_category().message(error_number) + " (os error " + std::to_string(error_number) + ")";
}

}  // namespace

IoStatus write_piece(std::ostream& out, std::string_view piece) {
    // Cleared first, so that a number left by an earlier call is not reported as this write's
    // error.
    errno = 0;
    out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
    return flush_piece(out);
}

IoStatus flush_piece(std::ostream& out) {
    if (out) out.flush();
    if (out) return std::nullopt;
    return IoError{io_error_text(errno)};
}

}  // namespace runner
