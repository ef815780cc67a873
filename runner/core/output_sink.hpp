// Where a report goes: each piece is handed over whole and at once, so progress shows while
// checks run and a report line never interleaves with a check's own output. The status of a
// write carries the system's text from the call that failed.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "runner/core/report_formatter.hpp"

namespace runner {

class OutputSink {
public:
    virtual ~OutputSink() = default;
    virtual IoStatus write(std::string_view piece) = 0;
    // Hands on what a buffering sink still holds; others hold nothing.
    virtual IoStatus flush() { return {}; }
};

// A file descriptor of its own: each piece goes to one write(2), looping only on partial
// writes. Once a write failed nothing more is written, and every later piece gives that error.
class FdSink final : public OutputSink {
public:
    explicit FdSink(int fd) : fd_(fd) {}
    FdSink(const FdSink&) = delete;
    FdSink& operator=(const FdSink&) = delete;

    IoStatus write(std::string_view piece) override;

private:
    int fd_;
    IoStatus first_error_;
};

// Keeps every piece in memory: a document written whole later, or what a test looks at.
class MemorySink final : public OutputSink {
public:
    IoStatus write(std::string_view piece) override {
        text_ += piece;
        return {};
    }
    const std::string& text() const { return text_; }
    void clear() { text_.clear(); }

private:
    std::string text_;
};

// Holds the pieces until flushed, then hands them to `out` as one piece: the pieces of one report
// event (a name, a coloured result, a time) reach the console in one system call.
class BufferedSink final : public OutputSink {
public:
    explicit BufferedSink(OutputSink& out) : out_(out) {}
    IoStatus write(std::string_view piece) override {
        pending_ += piece;
        return {};
    }
    IoStatus flush() override;
    // What the next flush hands on; unchanged until the next write or flush.
    std::string_view pending() const { return pending_; }

private:
    OutputSink& out_;
    std::string pending_;
};

// Bytes of standard output held back for a moment: a check's result, to go out with the next
// check's start in one write. A process that ends meanwhile writes them before its last words, so
// that nothing written before the end is lost.
struct HeldOutput {
    const char* data = nullptr;
    std::size_t size = 0;
};

// The coordinator's: `held` stays unchanged until release_held_output.
void hold_output(const HeldOutput* held);
// Takes them back; false when the process's end wrote them meanwhile.
bool release_held_output();
// For the end of a process: writes what is held, at most once. Async-signal-safe.
void write_held_output_on_fatal_end();

// Writes all of `bytes` to `fd` with as few write(2) calls as the system allows; to standard
// output or standard error under that stream's lock, so pieces of different threads stay apart.
IoStatus write_all(int fd, std::string_view bytes);

}  // namespace runner
