/*
 * Collects stream output in pending_ and writes it to the descriptor only on sync; no put area is
 * set, so characters arrive through overflow or xsputn.
 */
#include "runner/core/fd_stream.hpp"

#include <cstring>

#include "runner/platform/write_fully.hpp"

namespace runner {

IoStatus write_all(int fd, std::string_view bytes) {
    if (const int error = platform::write_fully(fd, bytes)) return IoError{std::strerror(error)};
    return {};
}

FdBuffer::int_type FdBuffer::overflow(int_type ch) {
    if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
    pending_.push_back(traits_type::to_char_type(ch));
    return ch;
}

std::streamsize FdBuffer::xsputn(const char* bytes, std::streamsize count) {
    pending_.append(bytes, static_cast<std::size_t>(count));
    return count;
}

int FdBuffer::sync() {
    // After a failed write, later output is dropped here and each sync keeps reporting failure.
    if (error_) {
        pending_.clear();
        return -1;
    }
    if (pending_.empty()) return 0;
    error_ = write_all(fd_, pending_);
    pending_.clear();
    return error_ ? -1 : 0;
}

}  // namespace runner
