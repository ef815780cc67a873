/*
 * Writes the log as plain lines of text through a file descriptor that a LogFile object owns from
 * create to its destructor. Both events, a finished check and a listed one, build a line and pass
 * it to write_line, which hands the bytes to write_all. No palette is involved, so the log has no
 * colour even when the console does.
 */
#include "runner/console/log_file.hpp"

#include "platform/log_descriptor.hpp"
#include "runner/console/report_pieces.hpp"
#include "runner/core/output_sink.hpp"

namespace runner::console {

namespace {

// The message is part of this text and so comes before the name that log_line appends: a check t1
// that fails with "oops" after 1.5 s gives "failed: oops t1 <1.500s>".
std::string result_text(const CompletedCheck& check) {
    switch (check.result.kind) {
        case ResultKind::Ok:
            return "ok";
        case ResultKind::Failed:
            return "failed";
        case ResultKind::FailedWithMessage:
            return "failed: " + check.result.message;
        case ResultKind::Ignored:
            return check.descriptor.ignore_message
                       ? "ignored: " + std::string(*check.descriptor.ignore_message)
                       : "ignored";
        case ResultKind::Measured:
            return bench_summary_text(check.result.bench);
        case ResultKind::FailedByTimeLimit:
            return "failed (time limit exceeded)";
    }
    return {};
}

}  // namespace

std::variant<std::unique_ptr<LogFile>, IoError> LogFile::create(const std::string& path) {
    const platform::Result<int> created = platform::create_log_file(path);
    // Named, as every other file of the run is when it cannot be opened.
    if (!created) return IoError{path + ": " + created.error().system_text()};
    // The constructor is private, which std::make_unique cannot reach. From here on the object
    // closes the descriptor.
    return std::unique_ptr<LogFile>(new LogFile(*created));
}

LogFile::~LogFile() {
    platform::close_log_file(fd_);
}

IoStatus LogFile::check_finished(const CompletedCheck& check, const RunState&) {
    return write_line(log_line(check));
}

IoStatus LogFile::check_discovered(const CheckDescriptor& check, std::string_view kind_word) {
    return write_line(std::string(kind_word) + ' ' + std::string(check.name));
}

IoStatus LogFile::write_line(std::string_view line) {
    // The line break joins the text first, so both go out in one write_all call.
    std::string bytes(line);
    bytes += '\n';
    return write_all(fd_, bytes);
}

std::string log_line(const CompletedCheck& check) {
    std::string line = result_text(check) + ' ' + std::string(check.descriptor.name);
    if (check.exec_time) line += " <" + seconds_text(*check.exec_time, 3) + ">";
    return line;
}

}  // namespace runner::console
