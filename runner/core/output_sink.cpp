#include "runner/core/output_sink.hpp"

#include <cstring>

#include "platform/write_fully.hpp"

namespace runner {

IoStatus write_all(int fd, std::string_view bytes) {
    if (const int error = platform::write_fully(fd, bytes)) return IoError{std::strerror(error)};
    return {};
}

IoStatus FdSink::write(std::string_view piece) {
    if (first_error_) return first_error_;
    first_error_ = write_all(fd_, piece);
    return first_error_;
}

IoStatus BufferedSink::flush() {
    if (pending_.empty()) return {};
    IoStatus written = out_.write(pending_);
    pending_.clear();
    return written;
}

}  // namespace runner
