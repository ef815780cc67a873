#include "runner/execution/failure_report.hpp"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <utility>

#include "platform/stack_trace.hpp"
#include "platform/threads.hpp"
#include "runner/execution/capture.hpp"
#include "runner/execution/thread_identity.hpp"

namespace runner {

namespace {

// Process-wide: the hint is given once, after the first report.
std::atomic<bool> hint_pending{true};

constexpr std::size_t report_buffer_size = 512;

// Process-wide, written once by the coordinating thread before workers start (see
// set_backtrace_requested); atomic so that a report on any thread reads it without a race.
std::atomic<bool> backtrace_wanted{false};

}  // namespace

void set_backtrace_requested(bool requested) {
    backtrace_wanted.store(requested);
}

bool backtrace_requested() {
    return backtrace_wanted.load(std::memory_order_relaxed);
}

namespace {

// A frame of the runner's own code: its file lies in a folder named runner (the sources, or the
// installed headers), or, where the file is unknown, its function's qualified name begins with
// runner:: ("TYPE runner::..." for a function template).
bool in_runner(const platform::StackFrame& frame) {
    const std::string_view file = frame.file;
    if (!file.empty()) return file.starts_with("runner/") || file.find("/runner/") != std::string_view::npos;
    const std::string_view function = frame.function;
    const std::size_t at = function.find("runner::");
    return at != std::string_view::npos && at < function.find('(') && (at == 0 || function[at - 1] == ' ');
}

// The check's own frames among `frames` (innermost first): from the first outside the runner up
// to the runner's frame that called the check, or to `end` when that one is not among them.
template <class Frames>
auto check_range(Frames& frames) {
    const auto first = std::find_if_not(frames.begin(), frames.end(), in_runner);
    return std::pair(first, std::find_if(first, frames.end(), in_runner));
}

}  // namespace

std::vector<platform::StackFrame> check_frames(std::vector<platform::StackFrame> frames) {
    const auto [first, end] = check_range(frames);
    if (first == end) return frames;
    frames.erase(end, frames.end());
    frames.erase(frames.begin(), first);
    return frames;
}

std::string check_stack_trace() {
    // Read up to the runner's frame that called the check: check_frames drops all beyond it.
    const auto past_the_check = [](std::span<const platform::StackFrame> frames) {
        return check_range(frames).second != frames.end();
    };
    const std::vector<platform::StackFrame> frames = check_frames(platform::stack_frames(past_the_check));
    return platform::stack_trace_text(frames);
}

std::string failure_report_text(std::string_view thread, long thread_id, const FailureLocation& where,
                                std::string_view message) {
    std::string text = "\nthread '";
    text.append(thread);
    text += "' (" + std::to_string(thread_id) + ") panicked at ";
    text.append(where.file);
    text += ':' + std::to_string(where.line) + ':' + std::to_string(where.column) + ":\n";
    text.append(message);
    text += '\n';
    return text;
}

void report_failure(const FailureLocation& where, std::string_view message) {
    report_failure(where, message, {});
}

void report_failure(const FailureLocation& where, std::string_view message, std::string_view raised_trace) {
    const std::string_view thread = thread_display_name();
    const bool trace = backtrace_wanted.load();
    const bool hint = !trace && hint_pending.exchange(false);
    // Composed without allocating where it fits, and written in one piece, so that reports of
    // checks failing at the same moment do not interleave on standard error.
    std::array<char, report_buffer_size> buffer{};
    const int length = std::snprintf(
        buffer.data(), buffer.size(), "\nthread '%.*s' (%ld) panicked at %.*s:%u:%u:\n%.*s\n%.*s",
        static_cast<int>(thread.size()), thread.data(), static_cast<long>(platform::current_thread_id()),
        static_cast<int>(where.file.size()), where.file.data(), where.line, where.column,
        static_cast<int>(message.size()), message.data(), hint ? static_cast<int>(backtrace_hint.size()) : 0,
        backtrace_hint.data());
    // printf stops a text at a NUL byte; such a message takes the longer road, whole.
    const bool has_nul = message.find('\0') != std::string_view::npos;
    if (!has_nul && length >= 0 && static_cast<std::size_t>(length) < buffer.size()) {
        write_output(2, {buffer.data(), static_cast<std::size_t>(length)});
    } else {
        std::string text =
            failure_report_text(thread, static_cast<long>(platform::current_thread_id()), where, message);
        if (hint) text.append(backtrace_hint);
        write_output(2, text);
    }
    if (trace)
        write_output(2, raised_trace.empty() ? platform::stack_trace_text() : std::string(raised_trace));
}

}  // namespace runner
