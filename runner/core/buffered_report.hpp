// A report formatter whose writes of one event reach the output as one piece.
#pragma once

#include <functional>
#include <memory>

#include "runner/core/output_sink.hpp"
#include "runner/core/report_formatter.hpp"

namespace runner {

// The console formats write a line in pieces (a name, a coloured result, a time); buffered per
// event, each line costs one system call. Nothing waits beyond its event, so progress shows as
// before, except a check's result when asked to hold it: it then goes out with the next check's
// start, and a one-at-a-time run costs one system call per check.
class EventBufferedReport final : public ReportFormatter {
public:
    using Make = std::function<std::unique_ptr<ReportFormatter>(OutputSink& buffer)>;
    // `make` builds the formatter that writes into this object's buffer.
    EventBufferedReport(OutputSink& out, const Make& make) : buffer_(out), inner_(make(buffer_)) {}

    IoStatus run_started(const RunStart& start) override;
    IoStatus check_started(const CheckDescriptor& check) override;
    IoStatus check_timed_out(const CheckDescriptor& check) override;
    IoStatus check_finished(const CompletedCheck& check, const RunState& state) override;
    [[nodiscard]] std::variant<bool, IoError> run_finished(const RunState& state) override;
    IoStatus discovery_started() override;
    IoStatus check_discovered(const CheckDescriptor& check, std::string_view kind_word) override;
    IoStatus discovery_finished(const DiscoveryCounts& counts) override;
    void hold_check_results(bool hold) override { hold_ = hold; }

private:
    // Hands on what an event wrote: the event's own failure first; else the failure of handing
    // it on.
    IoStatus handed_on(IoStatus event);
    // Runs the event and hands on what it wrote; what held_ points into is taken back first,
    // since the event writes into that buffer.
    template <class Event>
    IoStatus flushed(Event event);
    // Before anything more is written into the buffer that held_ points into.
    void take_back_held();

    BufferedSink buffer_;
    bool hold_ = false;
    HeldOutput held_;
    std::unique_ptr<ReportFormatter> inner_;
};

}  // namespace runner
