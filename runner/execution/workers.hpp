// Running one check: on a worker thread of its own named after it, with its output captured,
// timed when asked, judged, and handed to the coordinator over the completion channel.
#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/threads.hpp"
#include "runner/core/check.hpp"
#include "runner/core/check_hook.hpp"
#include "runner/core/report_formatter.hpp"
#include "runner/core/run_settings.hpp"

namespace runner {

// What running a check gave. The check's descriptor is not part of it: the coordinator has that
// already, and a copy written by the worker would only move between the processors' caches.
struct CheckOutcome {
    CheckResult result;
    std::optional<std::chrono::nanoseconds> exec_time;
    std::string output;  // captured bytes, possibly not valid UTF-8
};

struct WorkerMessage {
    std::size_t slot = 0;  // which started check this is, for the coordinator to join it
    CheckOutcome outcome;
    // Set by start_check until the worker has the real outcome: the check then failed with
    // `out_of_memory_message`, whose text the receiver puts in (a worker that ran out of memory
    // cannot be relied on to make it).
    bool ran_out_of_memory = false;
};

// Unbounded, many producers, one consumer (the coordinator).
class CompletionChannel {
public:
    void send(WorkerMessage message);
    // Hands over messages whose memory was taken beforehand: sending this way allocates nothing.
    void send_parcel(std::list<WorkerMessage>&& parcel);
    // Empty when `deadline` passed first; no deadline waits for the next message.
    std::optional<WorkerMessage> receive_until(std::optional<std::chrono::steady_clock::time_point> deadline);
    // A parcel of one message for a sender to fill, made of a received message's memory when
    // there is one, so a run of many checks allocates a few in all. The receiver's thread only.
    std::list<WorkerMessage> empty_parcel();

private:
    std::mutex mutex_;
    std::list<WorkerMessage> messages_;
    std::list<WorkerMessage> received_;  // the receiver's: memory of messages taken out
    // Messages sent so far, modulo 2^32: the receiver sleeps on it while it stays what it was
    // when the list was found empty. A sender wakes it only when it sleeps, or is about to.
    std::atomic<std::uint32_t> sent_{0};
    std::atomic<bool> receiver_waiting_{false};
};

struct CheckRunOptions {
    bool capture = true;
    std::optional<TimeOptions> time_options;
    bool measure_benchmarks = false;
    CheckHook* hook = nullptr;  // around the body, when the program gave one
    std::size_t position = 0;   // the check's place in the registry, for the hook
};

// Runs the body on the calling thread and judges it; a raised failure is caught and its
// report written (into the capture when on).
CompletedCheck run_check(const CheckDescriptor& check, const CheckRunOptions& options);

// The stack of every worker thread of a run, its size settled before the first one starts
// (default_worker_stack_size unless the environment asked for another): workers never read the
// environment.
class WorkerStack {
public:
    explicit WorkerStack(std::size_t size) : size_(size) {}
    std::size_t size() const { return size_; }
    // Stacks of joined workers, handed to the next ones (see platform::ThreadStacks).
    platform::ThreadStacks& kept() { return kept_; }

private:
    std::size_t size_;
    platform::ThreadStacks kept_;
};

// What a started check's worker was handed. The coordinator keeps it until the join and then
// hands it to the next check, so that the worker itself neither allocates nor frees (a thread
// that does gets a malloc cache of its own, built and torn down for nothing) and a check costs
// the coordinator no allocation either. Abandoned (released, never freed) when the worker was
// never joined.
struct WorkerTask;
struct WorkerTaskDelete {
    void operator()(WorkerTask* task) const;
};
using WorkerTaskHandle = std::unique_ptr<WorkerTask, WorkerTaskDelete>;

// The tasks of joined workers, for the checks started next; the coordinator's alone.
class WorkerTasks {
public:
    // A kept task, or a new one.
    WorkerTaskHandle take();
    // Only the task of a joined worker, or of a check that ran on the coordinator.
    void keep(WorkerTaskHandle task);

private:
    std::vector<WorkerTaskHandle> kept_;
};

struct StartedCheck {
    std::optional<platform::ThreadHandle> thread;  // empty: it ran on the calling thread
    WorkerTaskHandle task;                         // to keep in WorkerTasks once the thread is joined
};

// Starts the check on a new thread with a stack of `stack.size()`, handing it a task from
// `tasks`; when the system has no thread to spare, runs it on the calling thread instead and
// keeps the task in `tasks` again. Either way its completed check arrives on `channel`; a worker
// that runs out of memory outside the body sends the check failed with `out_of_memory_message`,
// prepared before the thread starts. Returns the thread to join, if one was started, with its
// task. Throws runner::Failure when a thread is refused for any other reason. The receiver's
// thread only (see CompletionChannel::empty_parcel).
StartedCheck start_check(const CheckDescriptor& check, const CheckRunOptions& options,
                         const std::shared_ptr<CompletionChannel>& channel, std::size_t slot,
                         WorkerStack& stack, WorkerTasks& tasks);

// The text a check gets when its worker ran out of memory outside the check's body.
inline constexpr std::string_view out_of_memory_message =
    "the runner ran out of memory while running this test outside its body; its outcome and "
    "output are lost";

}  // namespace runner
