#include "runner/reports/junit_file.hpp"

#include "platform/farm_files.hpp"

namespace runner {

std::variant<std::unique_ptr<JunitFileReport>, IoError> JunitFileReport::open(
    std::unique_ptr<ReportFormatter> console, const std::string& path, bool show_output) {
    auto opened = platform::DocumentFile::open(path);
    if (auto* error = std::get_if<std::string>(&opened)) return IoError{path + ": " + *error};
    return std::unique_ptr<JunitFileReport>(new JunitFileReport(
        std::move(console), path, std::move(std::get<platform::DocumentFile>(opened)), show_output));
}

IoStatus JunitFileReport::run_started(const RunStart& start) {
    if (IoStatus error = junit_.run_started(start)) return error;
    return console_->run_started(start);
}

IoStatus JunitFileReport::check_started(const CheckDescriptor& check) {
    started_.insert_or_assign(std::string(check.name), std::chrono::steady_clock::now());
    return console_->check_started(check);
}

IoStatus JunitFileReport::check_timed_out(const CheckDescriptor& check) {
    return console_->check_timed_out(check);
}

IoStatus JunitFileReport::check_finished(const CompletedCheck& check, const RunState& state) {
    if (IoStatus error = console_->check_finished(check, state)) return error;
    CompletedCheck timed = check;
    const auto started = started_.find(check.descriptor.name);
    if (!timed.exec_time && started != started_.end()) {
        timed.exec_time = std::chrono::steady_clock::now() - started->second;
    }
    if (started != started_.end()) started_.erase(started);
    return junit_.check_finished(timed, state);
}

std::variant<bool, IoError> JunitFileReport::run_finished(const RunState& state) {
    const std::variant<bool, IoError> verdict = console_->run_finished(state);
    if (std::holds_alternative<IoError>(verdict)) return verdict;
    const std::variant<bool, IoError> written = junit_.run_finished(state);
    if (const auto* error = std::get_if<IoError>(&written)) return *error;
    if (auto error = file_.finish(document_.text())) return IoError{path_ + ": " + *error};
    return verdict;
}

IoStatus JunitFileReport::discovery_started() {
    return console_->discovery_started();
}

IoStatus JunitFileReport::check_discovered(const CheckDescriptor& check, std::string_view kind_word) {
    return console_->check_discovered(check, kind_word);
}

IoStatus JunitFileReport::discovery_finished(const DiscoveryCounts& counts) {
    return console_->discovery_finished(counts);
}

}  // namespace runner
