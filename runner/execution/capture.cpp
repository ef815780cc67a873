#include "runner/execution/capture.hpp"

#include <algorithm>
#include <exception>
#include <iostream>
#include <streambuf>
#include <vector>

#include "platform/terminal.hpp"
#include "platform/write_fully.hpp"
#include "runner/core/output_sink.hpp"
#include "runner/execution/failure_report.hpp"

namespace runner {

namespace {

// A plain pointer, so the thread-local state is trivially destructible and a signal handler may
// read it; the ScopedCapture that set it keeps the buffer alive.
thread_local CaptureBuffer* thread_capture = nullptr;

// What one thread wrote to std::cout without a capture and the console has not had yet.
struct PendingOutput {
    std::mutex mutex;
    std::string bytes;
};

// Where a signal handler finds the calling thread's pending output: a plain pointer, trivially
// destructible like the capture's.
thread_local PendingOutput* thread_pending = nullptr;

// Uncaptured standard output, held per thread until a line ends (on a terminal) or a buffer's
// worth has gathered, as the console's own buffering would: a check printing
// many small pieces costs a system call per line or per buffer, not per piece. Only whole lines
// leave early, each thread's in one write, so lines of different threads stay whole. The rest
// leaves when the thread flushes, when its check ends, when it writes to standard error or a
// failure report, when it ends, and when the process ends.
class UncapturedOutput {
public:
    explicit UncapturedOutput(bool line_buffered) : line_buffered_(line_buffered) {}

    void append(std::string_view bytes) {
        PendingOutput& pending = this_thread();
        const std::lock_guard lock(pending.mutex);
        pending.bytes.append(bytes);
        const bool line_ended = line_buffered_ && bytes.find('\n') != std::string_view::npos;
        if (!line_ended && pending.bytes.size() < buffer_bytes) return;
        // Whole lines only; a line longer than the buffer goes as far as it has come.
        std::size_t end = pending.bytes.rfind('\n');
        end = end == std::string::npos ? pending.bytes.size() : end + 1;
        write_out(std::string_view(pending.bytes).substr(0, end));
        pending.bytes.erase(0, end);
    }

    // The calling thread's, all of it.
    void flush_thread() {
        if (thread_pending == nullptr) return;
        flush(*thread_pending);
    }

    void flush_all() {
        const std::lock_guard lock(threads_mutex_);
        for (PendingOutput* pending : threads_) flush(*pending);
    }

    // A thread that ends hands on what it still holds.
    void retire(PendingOutput* pending) {
        flush(*pending);
        {
            const std::lock_guard lock(threads_mutex_);
            threads_.erase(std::find(threads_.begin(), threads_.end(), pending));
        }
        delete pending;
    }

private:
    // Large enough that a chatty check writes rarely, small enough to stay out of the way.
    static constexpr std::size_t buffer_bytes = 8192;

    PendingOutput& this_thread();

    static void flush(PendingOutput& pending) {
        const std::lock_guard lock(pending.mutex);
        if (pending.bytes.empty()) return;
        write_out(pending.bytes);
        pending.bytes.clear();
    }

    // Nowhere to report a failed write of a check's output, as before.
    static void write_out(std::string_view bytes) { (void)write_all(1, bytes); }

public:
    // On a fatal end: the whole lines every other thread holds, without waiting for a lock (one
    // held is passed over) and without allocating. Left in place: the process is ending.
    void write_others_on_fatal_end() {
        if (!threads_mutex_.try_lock()) return;
        for (PendingOutput* pending : threads_) {
            if (pending == thread_pending || !pending->mutex.try_lock()) continue;
            const std::size_t end = pending->bytes.rfind('\n');
            if (end != std::string::npos) (void)platform::write_fully(1, {pending->bytes.data(), end + 1});
            pending->mutex.unlock();
        }
        threads_mutex_.unlock();
    }

    // In a forked child: what the parent's threads held is the parent's to write.
    void forget_in_forked_child() {
        if (!threads_mutex_.try_lock()) return;
        for (PendingOutput* pending : threads_) {
            if (!pending->mutex.try_lock()) continue;
            pending->bytes.clear();
            pending->mutex.unlock();
        }
        threads_mutex_.unlock();
    }

private:
    const bool line_buffered_;
    std::mutex threads_mutex_;
    std::vector<PendingOutput*> threads_;
};

// Registers the thread's pending output on its first uncaptured write, and retires it when the
// thread ends.
struct ThreadPendingOwner {
    UncapturedOutput* output = nullptr;
    ~ThreadPendingOwner() {
        if (output != nullptr && thread_pending != nullptr) output->retire(thread_pending);
        thread_pending = nullptr;
    }
};
thread_local ThreadPendingOwner thread_pending_owner;

PendingOutput& UncapturedOutput::this_thread() {
    if (thread_pending == nullptr) {
        auto* pending = new PendingOutput;
        {
            const std::lock_guard lock(threads_mutex_);
            threads_.push_back(pending);
        }
        thread_pending = pending;
        thread_pending_owner.output = this;
    }
    return *thread_pending;
}

// Never destroyed (see route_standard_streams); null until the streams are routed.
UncapturedOutput* uncaptured_output = nullptr;

// Unbuffered itself: uncaptured standard output waits per thread in UncapturedOutput, so nothing
// one thread writes sits in a buffer another thread flushes.
class RoutingBuffer final : public std::streambuf {
public:
    // `pending`: where standard output's uncaptured bytes wait; null for standard error, which
    // goes straight on after the thread's pending output.
    RoutingBuffer(std::streambuf* console, UncapturedOutput* pending)
        : console_(console), pending_(pending) {}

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
        if (pending_ != nullptr) {
            pending_->append({bytes, static_cast<std::size_t>(count)});
            return count;
        }
        // Standard error is not held: it follows what the thread wrote to standard output.
        uncaptured_output->flush_thread();
        return write_all(2, {bytes, static_cast<std::size_t>(count)}) ? 0 : count;
    }
    int sync() override {
        if (thread_capture) return 0;
        uncaptured_output->flush_thread();
        return console_->pubsync();
    }

private:
    std::streambuf* console_;
    UncapturedOutput* pending_;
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
    // Whole lines other threads printed come first: they were written before the end.
    if (uncaptured_output != nullptr) uncaptured_output->write_others_on_fatal_end();
    CaptureBuffer* const capture = thread_capture;
    if (capture == nullptr) {
        // Unlocked for the same reason as below.
        if (PendingOutput* const pending = thread_pending) {
            (void)platform::write_fully(1, pending->bytes);
            pending->bytes.clear();
        }
        return;
    }
    thread_capture = nullptr;
    // Unlocked: the thread is dying and may itself hold the lock; a helper thread's write racing
    // with this can at worst garble the last bytes shown.
    (void)platform::write_fully(1, capture->bytes_);
}

void leave_streams_to_forked_child() {
    thread_capture = nullptr;
    if (uncaptured_output != nullptr) uncaptured_output->forget_in_forked_child();
    std::set_terminate(previous_terminate);
}

void flush_uncaptured_output(UncapturedScope scope) {
    if (uncaptured_output == nullptr) return;
    if (scope == UncapturedScope::ThisThread) {
        uncaptured_output->flush_thread();
    } else {
        uncaptured_output->flush_all();
    }
}

void route_standard_streams() {
    static const bool routed = [] {
        // Never destroyed: abandoned workers may still write while the process ends.
        uncaptured_output = new UncapturedOutput(platform::stdout_is_terminal());
        auto* out = new RoutingBuffer(std::cout.rdbuf(), uncaptured_output);
        auto* err = new RoutingBuffer(std::cerr.rdbuf(), nullptr);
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
