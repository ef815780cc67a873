#include "runner/execution/fatal_report.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>

#include "platform/farm_files.hpp"
#include "platform/write_fully.hpp"
#include "runner/core/run_settings.hpp"
#include "runner/execution/capture.hpp"

namespace runner {

namespace {

// How many checks are running; process-wide, since any thread may call exit.
std::atomic<std::size_t> checks_running{0};

// Composes in a fixed buffer, so a line that fits is written in one piece and does not
// interleave with another thread's; a longer one is written on as it goes, never cut. No
// allocation, no locale.
class StandardErrorLine final : public FatalLineSink {
public:
    void put(std::string_view bytes) override {
        while (!bytes.empty()) {
            if (size_ == buffer_.size()) flush();
            const std::size_t taken = std::min(bytes.size(), buffer_.size() - size_);
            for (std::size_t i = 0; i < taken; ++i) buffer_[size_ + i] = bytes[i];
            size_ += taken;
            bytes.remove_prefix(taken);
        }
    }
    void flush() {
        (void)platform::write_fully(2, {buffer_.data(), size_});
        size_ = 0;
    }

private:
    std::array<char, 512> buffer_{};
    std::size_t size_ = 0;
};

void put_number(FatalLineSink& sink, std::size_t number) {
    std::array<char, 24> digits{};
    std::size_t count = digits.size();
    do {
        digits[--count] = static_cast<char>('0' + number % 10);
        number /= 10;
    } while (number != 0);
    sink.put({digits.data() + count, digits.size() - count});
}

void put_thread(FatalLineSink& sink, std::string_view thread, ThreadRole role) {
    const bool check = role == ThreadRole::Check || role == ThreadRole::Helper;
    sink.put(check ? "test '" : "thread '");
    sink.put(thread);
    sink.put("' ");
}

void report_fatal_signal(const platform::FatalSignal& signal) {
    platform::DocumentFile::remove_temporaries();
    show_capture_on_fatal_end();
    StandardErrorLine line;
    fatal_signal_line(line, thread_display_name(), thread_role(), signal);
    line.flush();
}

void report_ending_mid_run(std::string_view call) {
    if (checks_running.load() == 0) return;
    platform::DocumentFile::remove_temporaries();
    show_capture_on_fatal_end();
    StandardErrorLine line;
    exit_mid_run_line(line, thread_display_name(), thread_role(), call);
    line.flush();
    // Whatever status the check asked for: its run did not finish.
    std::_Exit(failed_run_status);
}

void report_exit_mid_run() {
    report_ending_mid_run("exit");
}

void report_quick_exit_mid_run() {
    report_ending_mid_run("quick_exit");
}

// The child of a check's fork ends as it will: no check runs in it, and its output is its own.
void forget_run_in_forked_child() {
    checks_running.store(0);
    leave_streams_to_forked_child();
}

}  // namespace

void install_fatal_reports() {
    platform::install_fatal_signal_handlers(report_fatal_signal);
}

RunningCheck::RunningCheck() {
    // Registered late, when the first check starts, so that it runs before the destructors of
    // what the runner set up on the way there.
    static const bool registered = [] {
        platform::call_in_forked_child(forget_run_in_forked_child);
        platform::call_at_quick_exit(report_quick_exit_mid_run);
        return std::atexit(report_exit_mid_run) == 0;
    }();
    (void)registered;
    checks_running.fetch_add(1);
}

RunningCheck::~RunningCheck() {
    checks_running.fetch_sub(1);
}

void fatal_signal_line(FatalLineSink& sink, std::string_view thread, ThreadRole role,
                       const platform::FatalSignal& signal) {
    sink.put("error: ");
    put_thread(sink, thread, role);
    if (signal.stack_overflow) {
        sink.put("ran out of stack");
        if (role == ThreadRole::Helper) sink.put(" on a thread it started");
        if (signal.stack_size != 0) {
            sink.put(": its stack of ");
            put_number(sink, signal.stack_size);
            sink.put(" bytes is too small");
        }
        if (role == ThreadRole::Check) {
            sink.put(" (CHECK_MIN_STACK sets the worker stack size, ");
            put_number(sink, default_worker_stack_size);
            sink.put(" bytes by default)");
        }
        sink.put("; it ");
    }
    sink.put("ended the process with signal ");
    sink.put(signal.name);
    if (!signal.meaning.empty()) {
        sink.put(" (");
        sink.put(signal.meaning);
        sink.put(")");
    }
    sink.put("\n");
}

void exit_mid_run_line(FatalLineSink& sink, std::string_view thread, ThreadRole role, std::string_view call) {
    sink.put("error: ");
    if (role == ThreadRole::Check || role == ThreadRole::Helper) {
        put_thread(sink, thread, role);
    } else {
        sink.put("a check ");
    }
    sink.put("ended the process by calling ");
    sink.put(call);
    sink.put(" before the run finished; the run failed\n");
}

}  // namespace runner
