#include "runner/execution/capture.hpp"

#include <exception>
#include <iostream>
#include <streambuf>

#include "platform/terminal.hpp"
#include "platform/write_fully.hpp"
#include "runner/core/output_sink.hpp"
#include "runner/execution/thread_identity.hpp"
#include "runner/execution/uncaptured_output.hpp"

namespace runner {

namespace {

// A plain pointer, so the thread-local state is trivially destructible and a signal handler may
// read it; the ScopedCapture that set it keeps the buffer alive.
thread_local CaptureBuffer* thread_capture = nullptr;

// Unbuffered itself: uncaptured standard output waits per thread (see uncaptured_output.hpp), so
// nothing one thread writes sits in a buffer another thread flushes.
class RoutingBuffer final : public std::streambuf {
public:
    // `held`: standard output, whose uncaptured bytes wait; standard error goes straight on after
    // the thread's pending output.
    RoutingBuffer(std::streambuf* console, bool held) : console_(console), held_(held) {}

protected:
    int_type overflow(int_type ch) override {
        if (traits_type::eq_int_type(ch, traits_type::eof())) return traits_type::not_eof(ch);
        const char byte = traits_type::to_char_type(ch);
        return xsputn(&byte, 1) == 1 ? ch : traits_type::eof();
    }
    std::streamsize xsputn(const char* bytes, std::streamsize count) override {
        if (thread_capture) {
            thread_capture->append({bytes, static_cast<std::size_t>(count)});
            return count;
        }
        if (held_) {
            append_uncaptured_output({bytes, static_cast<std::size_t>(count)});
            return count;
        }
        // Standard error is not held: it follows what the thread wrote to standard output.
        flush_uncaptured_output(UncapturedScope::ThisThread);
        return write_all(2, {bytes, static_cast<std::size_t>(count)}) ? 0 : count;
    }
    int sync() override {
        if (thread_capture) return 0;
        flush_uncaptured_output(UncapturedScope::ThisThread);
        return console_->pubsync();
    }

private:
    std::streambuf* console_;
    bool held_;
};

std::terminate_handler previous_terminate = nullptr;

// A check that ends the process leaves its captured output on the console before the fatal
// message, or the reader would never see what led to it.
[[noreturn]] void show_capture_then_terminate() {
    show_capture_on_fatal_end();
    if (previous_terminate != nullptr) previous_terminate();
    std::abort();
}

}  // namespace

void CaptureBuffer::append(std::string_view bytes) {
    const std::lock_guard lock(mutex_);
    bytes_.append(bytes);
}

std::string CaptureBuffer::contents() const {
    const std::lock_guard lock(mutex_);
    return bytes_;
}

std::string CaptureBuffer::take() {
    const std::lock_guard lock(mutex_);
    return std::move(bytes_);
}

void CaptureBuffer::reuse_for(std::string_view owner) {
    // No lock: no other thread holds the buffer, and the last that did was joined.
    owner_ = owner;
    bytes_.clear();
}

CaptureHandle current_capture() {
    return thread_capture ? thread_capture->shared_from_this() : nullptr;
}

ScopedCapture::ScopedCapture(CaptureHandle capture) : held_(std::move(capture)), previous_(thread_capture) {
    thread_capture = held_.get();
    if (held_ && !held_->owner().empty() && thread_role() == ThreadRole::Unnamed) {
        set_thread_display_name(held_->owner(), ThreadRole::Helper);
        named_ = true;
    }
}

ScopedCapture::~ScopedCapture() {
    if (named_) set_thread_display_name({}, ThreadRole::Unnamed);
    thread_capture = previous_;
}

void show_capture_on_fatal_end() {
    // A report line held back a moment was due before all else.
    write_held_output_on_fatal_end();
    // Whole lines other threads printed come first: they were written before the end.
    write_others_uncaptured_on_fatal_end();
    CaptureBuffer* const capture = thread_capture;
    if (capture == nullptr) {
        write_own_uncaptured_on_fatal_end();
        return;
    }
    thread_capture = nullptr;
    // Unlocked: the thread is dying and may itself hold the lock; a helper thread's write racing
    // with this can at worst garble the last bytes shown.
    (void)platform::write_fully(1, capture->bytes_);
}

void leave_streams_to_forked_child() {
    thread_capture = nullptr;
    forget_uncaptured_in_forked_child();
    std::set_terminate(previous_terminate);
}

void route_standard_streams() {
    static const bool routed = [] {
        hold_uncaptured_output(platform::stdout_is_terminal());
        // Never destroyed: abandoned workers may still write while the process ends.
        auto* out = new RoutingBuffer(std::cout.rdbuf(), true);
        auto* err = new RoutingBuffer(std::cerr.rdbuf(), false);
        std::cout.rdbuf(out);
        std::cerr.rdbuf(err);
        previous_terminate = std::set_terminate(show_capture_then_terminate);
        return true;
    }();
    (void)routed;
}

void write_output(int fd, std::string_view bytes) {
    if (thread_capture) {
        thread_capture->append(bytes);
        return;
    }
    // After what the thread wrote before it, as it would have appeared unbuffered.
    flush_uncaptured_output(UncapturedScope::ThisThread);
    // Nowhere to report a failed write of a report: no error text is made for it.
    (void)write_all(fd, bytes);
}

}  // namespace runner
