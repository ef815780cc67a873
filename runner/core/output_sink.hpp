// Where a report goes: each piece is handed over whole and at once, so progress shows while
// checks run and a report line never interleaves with a check's own output. The status of a
// write carries the system's text from the call that failed.
#pragma once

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

private:
    OutputSink& out_;
    std::string pending_;
};

// Writes all of `bytes` to `fd` with as few write(2) calls as the system allows; to standard
// output or standard error under that stream's lock, so pieces of different threads stay apart.
IoStatus write_all(int fd, std::string_view bytes);

}  // namespace runner
