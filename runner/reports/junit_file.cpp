/*
 * Passes the run's events to a JunitFormatter that writes into memory, and hands the text to the
 * file only in run_finished. An object comes only from open, which needs the file opened first.
 * Between its start and its result, a check has its start time in started_, under its name.
 */
#include "runner/reports/junit_file.hpp"

#include "platform/farm_files.hpp"

namespace runner {

std::variant<std::unique_ptr<JunitFileReport>, IoError> JunitFileReport::open(const std::string& path,
                                                                              bool show_output) {
    auto opened = platform::DocumentFile::open(path);
    if (!opened) return IoError{path + ": " + opened.error().system_text()};
    return std::unique_ptr<JunitFileReport>(
        new JunitFileReport(path, std::move(opened).value(), show_output));
}

IoStatus JunitFileReport::run_started(const RunStart& start) {
    return junit_.run_started(start);
}

IoStatus JunitFileReport::check_started(const CheckDescriptor& check) {
    started_.insert_or_assign(std::string(check.name), std::chrono::steady_clock::now());
    return {};
}

IoStatus JunitFileReport::check_finished(const CompletedCheck& check, const RunState& state) {
    CompletedCheck timed = check;
    const auto started = started_.find(check.descriptor.name);
    // A time the check already carries wins. With neither that nor a recorded start, exec_time
    // stays empty and the formatter writes 0.
    if (!timed.exec_time && started != started_.end()) {
        timed.exec_time = std::chrono::steady_clock::now() - started->second;
    }
    if (started != started_.end()) started_.erase(started);
    return junit_.check_finished(timed, state);
}

std::variant<bool, IoError> JunitFileReport::run_finished(const RunState& state) {
    // This call puts the suite into document_, so it must precede finish. Failed checks give
    // false, not an IoError, and the file is still written.
    const std::variant<bool, IoError> verdict = junit_.run_finished(state);
    if (std::holds_alternative<IoError>(verdict)) return verdict;
    if (const platform::Status done = file_.finish(document_.text()); !done) {
        return IoError{path_ + ": " + done.error().system_text()};
    }
    return verdict;
}

}  // namespace runner
