// An output stream on a file descriptor of its own: each flush hands the pending bytes to one
// write(2) (looping only on partial writes), so lines flushed one at a time never interleave
// with another writer's, and a failed write is kept as the system's error text.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

#include "runner/core/report_formatter.hpp"

namespace runner {

class FdBuffer final : public std::streambuf {
public:
    explicit FdBuffer(int fd) : fd_(fd) {}
    FdBuffer(const FdBuffer&) = delete;
    FdBuffer& operator=(const FdBuffer&) = delete;

    // The first write error, if any; once failed, nothing more is written.
    const IoStatus& error() const { return error_; }

protected:
    int_type overflow(int_type ch) override;
    std::streamsize xsputn(const char* bytes, std::streamsize count) override;
    int sync() override;

private:
    int fd_;
    std::string pending_;
    IoStatus error_;
};

class FdStream final : public std::ostream {
public:
    explicit FdStream(int fd) : std::ostream(nullptr), buffer_(fd) { rdbuf(&buffer_); }
    const IoStatus& error() const { return buffer_.error(); }

private:
    FdBuffer buffer_;
};

// Writes all of `bytes` to `fd` with as few write(2) calls as the system allows.
IoStatus write_all(int fd, std::string_view bytes);

}  // namespace runner
