#include "runner/execution/fatal_report.hpp"

#include <array>

#include "runner/execution/capture.hpp"
#include "runner/execution/failure_report.hpp"
#include "runner/execution/workers.hpp"
#include "runner/platform/write_fully.hpp"

namespace runner {

namespace {

// Appends to a fixed buffer, silently stopping at its end: no allocation, no locale.
class Line {
public:
    Line(char* buffer, std::size_t capacity) : buffer_(buffer), capacity_(capacity) {}

    Line& operator<<(std::string_view text) {
        for (const char c : text) {
            if (size_ < capacity_) buffer_[size_++] = c;
        }
        return *this;
    }
    Line& operator<<(std::size_t number) {
        std::array<char, 24> digits{};
        std::size_t count = 0;
        do {
            digits[count++] = static_cast<char>('0' + number % 10);
            number /= 10;
        } while (number != 0);
        while (count > 0) *this << std::string_view(&digits[--count], 1);
        return *this;
    }
    std::size_t size() const { return size_; }

private:
    char* buffer_;
    std::size_t capacity_;
    std::size_t size_ = 0;
};

void report_fatal_signal(const platform::FatalSignal& signal) {
    show_capture_on_fatal_end();
    std::array<char, 512> buffer{};
    const std::string_view thread = thread_display_name();
    const std::size_t length =
        fatal_signal_line(buffer.data(), buffer.size(), thread, thread != "main", signal);
    (void)platform::write_fully(2, {buffer.data(), length});
}

}  // namespace

void install_fatal_reports() {
    platform::install_fatal_signal_handlers(report_fatal_signal);
}

std::size_t fatal_signal_line(char* buffer, std::size_t capacity, std::string_view thread, bool worker,
                              const platform::FatalSignal& signal) {
    Line line(buffer, capacity);
    line << "error: " << (worker ? "test '" : "thread '") << thread << "' ";
    if (signal.stack_overflow) {
        line << "ran out of stack";
        if (signal.stack_size != 0) line << ": its stack of " << signal.stack_size << " bytes is too small";
        if (worker) {
            line << " (CHECK_MIN_STACK sets the worker stack size, " << default_worker_stack_size
                 << " bytes by default)";
        }
        line << "; it ";
    }
    line << "ended the process with signal " << signal.name;
    if (!signal.meaning.empty()) line << " (" << signal.meaning << ")";
    line << "\n";
    return line.size();
}

}  // namespace runner
