/*
 * Gathers stream output in memory and writes it to a descriptor only on sync. overflow and xsputn
 * append to pending_; sync passes it all to write_all and keeps a failure in error_.
 */
#include "runner/execution/fd_stream.hpp"

#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace runner {

IoStatus write_all(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return IoError{std::strerror(errno)};
        }
        // The kernel may take only part: after 3 of 10 bytes, the loop goes on with the other 7.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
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
    // Once a write has failed, later output is discarded, so none lands after a gap.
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
