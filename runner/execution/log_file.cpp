/*
 * Writes log entries straight to a file descriptor. create opens the file and gives the caller its
 * sole owner, whose destructor closes it. log_line builds an entry from result_text, the check's
 * name and any measured time; write_line adds the newline and sends it unbuffered through
 * write_all.
 */
#include "runner/execution/log_file.hpp"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "runner/console/report_pieces.hpp"
#include "runner/execution/fd_stream.hpp"

namespace runner {

namespace {

std::string result_text(const CompletedCheck& check) {
    switch (check.result.kind) {
    case ResultKind::Ok: return "ok";
    case ResultKind::Failed: return "failed";
    case ResultKind::FailedWithMessage: return "failed: " + check.result.message;
    case ResultKind::Ignored:
        return check.descriptor.ignore_message
                   ? "ignored: " + std::string(*check.descriptor.ignore_message)
                   : "ignored";
    case ResultKind::Measured: {
        // The console's summary, without the padding that lines up its column.
        const std::string summary = console::bench_summary_text(check.result.bench);
        // The summary needs a character other than a space: for blank text find_first_not_of gives
        // npos and substr throws.
        return summary.substr(summary.find_first_not_of(' '));
    }
    case ResultKind::FailedByTimeLimit: return "failed (time limit exceeded)";
    }
    return {};
}

}  // namespace

std::variant<std::unique_ptr<LogFile>, IoError> LogFile::create(const std::string& path) {
    // O_CLOEXEC keeps the descriptor from being inherited by programs that a check executes.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) return IoError{std::strerror(errno)};
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<LogFile>(new LogFile(fd));
}

LogFile::~LogFile() { ::close(fd_); }

IoStatus LogFile::write_line(std::string_view line) {
    std::string bytes(line);
    bytes += '\n';
    return write_all(fd_, bytes);
}

std::string log_line(const CompletedCheck& check) {
    std::string line = result_text(check) + ' ' + std::string(check.descriptor.name);
    if (check.exec_time) line += " <" + console::seconds_text(*check.exec_time, 3) + ">";
    return line;
}

}  // namespace runner
