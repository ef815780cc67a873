#include "runner/execution/uncaptured_output.hpp"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include "platform/write_fully.hpp"
#include "runner/core/output_sink.hpp"

namespace runner {

namespace {

// What one thread wrote to std::cout without a capture and the console has not had yet.
struct PendingOutput {
    std::mutex mutex;
    std::string bytes;
};

// Where a signal handler finds the calling thread's pending output: a plain pointer, so the
// thread-local state stays trivially destructible.
thread_local PendingOutput* thread_pending = nullptr;

// Every thread's pending output (see the header).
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

// Never destroyed: abandoned workers may still write while the process ends. Null until
// hold_uncaptured_output.
UncapturedOutput* process_uncaptured = nullptr;

}  // namespace

void hold_uncaptured_output(bool line_buffered) {
    if (process_uncaptured == nullptr) process_uncaptured = new UncapturedOutput(line_buffered);
}

void append_uncaptured_output(std::string_view bytes) {
    if (process_uncaptured != nullptr) process_uncaptured->append(bytes);
}

void flush_uncaptured_output(UncapturedScope scope) {
    if (process_uncaptured == nullptr) return;
    if (scope == UncapturedScope::ThisThread) {
        process_uncaptured->flush_thread();
    } else {
        process_uncaptured->flush_all();
    }
}

void write_others_uncaptured_on_fatal_end() {
    if (process_uncaptured != nullptr) process_uncaptured->write_others_on_fatal_end();
}

void write_own_uncaptured_on_fatal_end() {
    if (PendingOutput* const pending = thread_pending) {
        (void)platform::write_fully(1, pending->bytes);
        pending->bytes.clear();
    }
}

void forget_uncaptured_in_forked_child() {
    if (process_uncaptured != nullptr) process_uncaptured->forget_in_forked_child();
}

}  // namespace runner
