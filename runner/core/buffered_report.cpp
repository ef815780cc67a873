/*
 * Wraps another formatter so that what it writes during one event collects in buffer_ and leaves
 * in a single flush. Events run through flushed(), except the two with their own ending:
 * check_finished may leave its bytes held, and run_finished carries a verdict. Held bytes stay in
 * buffer_, so the next event appends to them and one flush sends both.
 */
#include "runner/core/buffered_report.hpp"

namespace runner {

void EventBufferedReport::take_back_held() {
    if (held_.data == nullptr) return;
    (void)release_held_output();
    held_ = {};
}

IoStatus EventBufferedReport::handed_on(IoStatus event) {
    // Flushed even when the event failed, so pieces written before the failure still go out.
    IoStatus written = buffer_.flush();
    if (event) return event;
    return written;
}

template <class Event>
IoStatus EventBufferedReport::flushed(Event event) {
    take_back_held();
    return handed_on(event());
}

IoStatus EventBufferedReport::run_started(const RunStart& start) {
    return flushed([&] { return inner_->run_started(start); });
}

IoStatus EventBufferedReport::check_started(const CheckDescriptor& check) {
    return flushed([&] { return inner_->check_started(check); });
}

IoStatus EventBufferedReport::check_timed_out(const CheckDescriptor& check) {
    return flushed([&] { return inner_->check_timed_out(check); });
}

IoStatus EventBufferedReport::check_finished(const CompletedCheck& check, const RunState& state) {
    take_back_held();
    IoStatus event = inner_->check_finished(check, state);
    if (!hold_ || event || buffer_.pending().empty()) return handed_on(std::move(event));
    // Success is answered before these bytes are written; a write error then surfaces from the
    // next event's flush.
    held_ = {buffer_.pending().data(), buffer_.pending().size()};
    hold_output(&held_);
    return {};
}

std::variant<bool, IoError> EventBufferedReport::run_finished(const RunState& state) {
    take_back_held();
    std::variant<bool, IoError> verdict = inner_->run_finished(state);
    // A flush error replaces a verdict but not an earlier error from the formatter itself.
    if (IoStatus error = buffer_.flush(); error && std::holds_alternative<bool>(verdict)) return *error;
    return verdict;
}

IoStatus EventBufferedReport::discovery_started() {
    return flushed([&] { return inner_->discovery_started(); });
}

IoStatus EventBufferedReport::check_discovered(const CheckDescriptor& check, std::string_view kind_word) {
    return flushed([&] { return inner_->check_discovered(check, kind_word); });
}

IoStatus EventBufferedReport::discovery_finished(const DiscoveryCounts& counts) {
    return flushed([&] { return inner_->discovery_finished(counts); });
}

}  // namespace runner
