// Per-check output capture. While a thread has a capture, everything it writes to std::cout or
// std::cerr, and its failure report, goes into that capture's buffer instead of the console.
//
// A check that starts threads of its own passes its capture on, so their output lands in the
// check's buffer too, and a crash or a failure report on such a thread names the check (a
// thread so handed on also gets an alternate signal stack, so even its stack overflow is
// reported):
//
//     std::thread helper([capture = runner::current_capture()] {
//         runner::ScopedCapture inherit(capture);
//         std::cout << "from the helper\n";
//     });
//
// Only std::cout and std::cerr are routed; bytes written straight to file descriptors 1 and 2
// (printf, write) reach the console.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/signal_stack.hpp"

namespace runner {

// One check's buffer, shared by every thread that writes for the check; always owned through a
// CaptureHandle.
class CaptureBuffer : public std::enable_shared_from_this<CaptureBuffer> {
public:
    // `owner`: the check whose output this is (it must outlive the buffer); empty when unknown.
    explicit CaptureBuffer(std::string_view owner = {}) : owner_(owner) {}
    std::string_view owner() const { return owner_; }
    void append(std::string_view bytes);
    std::string contents() const;
    // Moves the bytes out, leaving the buffer empty: unlike a copy it needs no memory, so the
    // worker can hand the output over even when memory has run out.
    std::string take();
    // Empties the buffer for the output of check `owner`; only when no other thread holds it and
    // every thread that held it has been joined.
    void reuse_for(std::string_view owner);

private:
    friend void show_capture_on_fatal_end();

    std::string_view owner_;
    mutable std::mutex mutex_;
    std::string bytes_;
};

using CaptureHandle = std::shared_ptr<CaptureBuffer>;

// The calling thread's capture, or null when its output goes to the console.
CaptureHandle current_capture();

// Sets the calling thread's capture for the guard's lifetime (null: console) and restores the
// previous one afterwards. A thread that is neither a worker nor the main thread is named after
// the capture's check meanwhile, and gets an alternate signal stack when it has none.
class ScopedCapture {
public:
    explicit ScopedCapture(CaptureHandle capture);
    ~ScopedCapture();
    ScopedCapture(const ScopedCapture&) = delete;
    ScopedCapture& operator=(const ScopedCapture&) = delete;

private:
    platform::AlternateSignalStack signal_stack_;  // first in, last out
    CaptureHandle held_;
    CaptureBuffer* previous_;
    bool named_ = false;
};

// Puts std::cout and std::cerr behind buffers that route each write by the writing thread's
// capture, and makes a fatal termination show a check's captured output first. Idempotent.
void route_standard_streams();

// When the calling thread ends the process (terminate, a fatal signal): writes the whole lines
// other threads hold uncaptured, then its captured output, or the uncaptured output it still
// holds, to standard output and ends its capture, so the fatal message follows the output. Takes no lock and
// allocates nothing, so a signal handler may call it.
void show_capture_on_fatal_end();

// In the child of a fork: the child's output is its own, not the check's it was forked from, and
// what the parent's threads held stays the parent's; a termination ends it without the runner.
void leave_streams_to_forked_child();

// Bytes for file descriptor `fd` (1 or 2): into the calling thread's capture when it has one,
// otherwise written to the descriptor in one piece.
void write_output(int fd, std::string_view bytes);

}  // namespace runner
