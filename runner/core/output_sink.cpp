#include "runner/core/output_sink.hpp"

#include <atomic>
#include <mutex>

#include "platform/write_fully.hpp"

namespace runner {

namespace {

// One lock per standard stream: a piece of one thread is never mixed with another thread's, even
// where the system splits a write (a pipe takes a few KiB at a time). Never destroyed, since
// threads given up on may still write as the process ends.
std::mutex* stream_lock(int fd) {
    static std::mutex* const locks = new std::mutex[2];
    return fd == 1 || fd == 2 ? &locks[fd - 1] : nullptr;
}

// At most one line is held, by the coordinator, while its check runs; the fatal path takes it.
std::atomic<const HeldOutput*> held_output{nullptr};

}  // namespace

void hold_output(const HeldOutput* held) {
    held_output.store(held);
}

bool release_held_output() {
    return held_output.exchange(nullptr) != nullptr;
}

void write_held_output_on_fatal_end() {
    // Unlocked: the stream's lock may be held by the thread that is ending the process.
    if (const HeldOutput* const held = held_output.exchange(nullptr)) {
        (void)platform::write_fully(1, {held->data, held->size});
    }
}

IoStatus write_all(int fd, std::string_view bytes) {
    std::unique_lock<std::mutex> lock;
    if (std::mutex* const stream = stream_lock(fd)) lock = std::unique_lock(*stream);
    if (const platform::Status written = platform::write_fully(fd, bytes); !written) {
        return IoError{written.error().system_text()};
    }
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
