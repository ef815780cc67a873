// Running one check: on a worker thread of its own named after it, with its output captured,
// timed when asked, judged, and handed to the coordinator over the completion channel.
#pragma once

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>

#include "runner/execution/check.hpp"
#include "runner/execution/report_formatter.hpp"
#include "runner/execution/run_settings.hpp"
#include "runner/platform/threads.hpp"

namespace runner {

struct WorkerMessage {
    std::size_t slot = 0;  // which started check this is, for the coordinator to join it
    CompletedCheck check;
};

// Unbounded, many producers, one consumer (the coordinator).
class CompletionChannel {
public:
    void send(WorkerMessage message);
    // Empty when `deadline` passed first; no deadline waits for the next message.
    std::optional<WorkerMessage> receive_until(
        std::optional<std::chrono::steady_clock::time_point> deadline);

private:
    std::mutex mutex_;
    std::condition_variable arrived_;
    std::deque<WorkerMessage> messages_;
};

struct CheckRunOptions {
    bool capture = true;
    std::optional<TimeOptions> time_options;
    bool measure_benchmarks = false;
};

// Runs the body on the calling thread and judges it; a raised failure is caught and its
// report written (into the capture when on).
CompletedCheck run_check(const CheckDescriptor& check, const CheckRunOptions& options);

// Starts the check on a new thread; when the system has no thread to spare, runs it on the
// calling thread instead. Either way its completed check arrives on `channel`. Returns the
// thread to join, if one was started. Throws runner::Failure when a thread is refused for any
// other reason.
std::optional<platform::ThreadHandle> start_check(const CheckDescriptor& check, const CheckRunOptions& options,
                                                  std::shared_ptr<CompletionChannel> channel, std::size_t slot);

// The worker stack: CHECK_MIN_STACK when it holds a decimal byte count, else 2 MiB. Read once.
std::size_t worker_stack_size();
// The same rule for a given value of the variable (null: not set).
std::size_t stack_size_from(const char* variable_value);

}  // namespace runner
