#include "runner/execution/workers.hpp"

#include <cxxabi.h>

#include <cstdint>
#include <cstdlib>
#include <exception>
#include <new>
#include <string>
#include <typeinfo>
#include <utility>

#include "platform/threads.hpp"
#include "platform/word_wait.hpp"
#include "runner/execution/bencher.hpp"
#include "runner/execution/capture.hpp"
#include "runner/execution/failure_report.hpp"
#include "runner/execution/fatal_report.hpp"
#include "runner/execution/judge.hpp"
#include "runner/execution/thread_identity.hpp"
#include "runner/execution/uncaptured_output.hpp"

namespace runner {

namespace {

std::string demangled(const std::type_info* type) {
    if (type == nullptr) return "unknown";
    int status = 0;
    char* name = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    std::string result = status == 0 && name != nullptr ? name : type->name();
    std::free(name);
    return result;
}

FailureLocation check_location(const CheckDescriptor& check) {
    return {std::string(check.source_path), static_cast<std::uint32_t>(check.start_line),
            static_cast<std::uint32_t>(check.start_col)};
}

BodyEnding raised(const FailureLocation& where, std::string text, std::string_view trace = {}) {
    report_failure(where, text, trace);
    return {BodyEnding::How::TextPayload, std::move(text)};
}

BodyEnding call_body(const CheckDescriptor& check, const CheckRunOptions& options, BenchSummary& bench) {
    if (check.body.kind == BodyKind::Benchmark) {
        Bencher bencher(options.measure_benchmarks ? Bencher::Mode::Measure : Bencher::Mode::Once);
        check.body.bench(bencher);
        bench = bencher.summary();
        return {};
    }
    BodyOutcome outcome = check.body.check();
    if (outcome) return raised(check_location(check), std::move(*outcome));
    return {};
}

// Inside the catching below, so that the hook changes nothing of how a body's ending is judged.
BodyEnding hooked_body(const CheckDescriptor& check, const CheckRunOptions& options, BenchSummary& bench) {
    if (!options.hook) return call_body(check, options, bench);
    BodyEnding ending;
    auto body = [&] { ending = call_body(check, options, bench); };
    options.hook->around(options.position, CheckCall(body));
    return ending;
}

// Every way a body can end, caught in this one place.
BodyEnding run_body(const CheckDescriptor& check, const CheckRunOptions& options, BenchSummary& bench) {
    try {
        return hooked_body(check, options, bench);
    } catch (const Failure& failure) {
        return raised(failure.where(), failure.message(), failure.trace());
    } catch (const std::exception& error) {
        return raised(check_location(check), error.what());
    } catch (const std::string& text) {
        return raised(check_location(check), text);
    } catch (const char* text) {
        return raised(check_location(check), text);
    } catch (...) {
        const std::string type = demangled(abi::__cxa_current_exception_type());
        report_failure(check_location(check), "non-text failure of type `" + type + "`");
        return {BodyEnding::How::OtherPayload, type};
    }
}

CheckOutcome run_with_capture(const CheckDescriptor& check, const CheckRunOptions& options,
                              const CaptureHandle& capture);

// Where the check's output goes: its own buffer, or nowhere but the console.
CaptureHandle capture_for(const CheckDescriptor& check, const CheckRunOptions& options) {
    return options.capture ? std::make_shared<CaptureBuffer>(check.name) : nullptr;
}

// The same, reusing `kept` when nothing else holds it: a helper thread of an earlier check that
// still holds its buffer must not write into this check's output.
void reuse_capture(CaptureHandle& kept, const CheckDescriptor& check, const CheckRunOptions& options) {
    if (options.capture && kept && kept.use_count() == 1) {
        kept->reuse_for(check.name);
    } else {
        kept = capture_for(check, options);
    }
}

void name_this_thread(std::string_view name) {
    set_thread_display_name(name);
    platform::name_current_thread(name);
}

}  // namespace

struct WorkerTask {
    CheckDescriptor check;
    CheckRunOptions options;
    std::shared_ptr<CompletionChannel> channel;
    // Made here rather than by the worker: see WorkerTaskHandle.
    CaptureHandle capture;
    // The one message this worker sends, allocated by the coordinator and holding the
    // out-of-memory failure until the worker puts the real outcome in its place.
    std::list<WorkerMessage> parcel;
};

void WorkerTaskDelete::operator()(WorkerTask* task) const {
    delete task;
}

WorkerTaskHandle WorkerTasks::take() {
    if (kept_.empty()) return WorkerTaskHandle(new WorkerTask);
    WorkerTaskHandle task = std::move(kept_.back());
    kept_.pop_back();
    return task;
}

void WorkerTasks::keep(WorkerTaskHandle task) {
    try {
        kept_.push_back(std::move(task));
    } catch (const std::bad_alloc&) {
        // Not kept: freed here, and the next check gets a new one.
    }
}

namespace {

void worker_main(void* raw) {
    WorkerTask& task = *static_cast<WorkerTask*>(raw);
    // platform::start_thread has given the worker an alternate signal stack already.
    name_this_thread(task.check.name);
    try {
        task.parcel.front().outcome = run_with_capture(task.check, task.options, task.capture);
        task.parcel.front().ran_out_of_memory = false;
    } catch (const std::bad_alloc&) {
        // The parcel still holds the prepared failure: the check is reported, not the process
        // aborted with every result lost.
    }
    task.channel->send_parcel(std::move(task.parcel));
}

}  // namespace

void CompletionChannel::send(WorkerMessage message) {
    std::list<WorkerMessage> parcel;
    parcel.push_back(std::move(message));
    send_parcel(std::move(parcel));
}

void CompletionChannel::send_parcel(std::list<WorkerMessage>&& parcel) {
    {
        const std::lock_guard lock(mutex_);
        messages_.splice(messages_.end(), parcel);
    }
    // After the message is in: a receiver that found the list empty sees the count move, or is
    // seen waiting here (both orders are sequentially consistent).
    sent_.fetch_add(1);
    if (receiver_waiting_.load()) platform::wake_one_on_word(sent_);
}

std::optional<WorkerMessage> CompletionChannel::receive_until(
    std::optional<std::chrono::steady_clock::time_point> deadline) {
    for (;;) {
        const std::uint32_t seen = sent_.load();
        {
            std::unique_lock lock(mutex_);
            if (!messages_.empty()) {
                WorkerMessage message = std::move(messages_.front());
                received_.splice(received_.end(), messages_, messages_.begin());
                lock.unlock();
                if (message.ran_out_of_memory) message.outcome.result.message = out_of_memory_message;
                return message;
            }
        }
        if (deadline && std::chrono::steady_clock::now() >= *deadline) return std::nullopt;
        receiver_waiting_.store(true);
        // A message sent since the look above has moved the count: the wait then returns at once.
        if (sent_.load() == seen) platform::wait_on_word(sent_, seen, deadline);
        receiver_waiting_.store(false);
    }
}

std::list<WorkerMessage> CompletionChannel::empty_parcel() {
    std::list<WorkerMessage> parcel;
    if (received_.empty()) {
        parcel.emplace_back();
    } else {
        parcel.splice(parcel.end(), received_, received_.begin());
    }
    return parcel;
}

CompletedCheck run_check(const CheckDescriptor& check, const CheckRunOptions& options) {
    CheckOutcome outcome = run_with_capture(check, options, capture_for(check, options));
    return {check, std::move(outcome.result), outcome.exec_time, std::move(outcome.output)};
}

namespace {

CheckOutcome run_with_capture(const CheckDescriptor& check, const CheckRunOptions& options,
                              const CaptureHandle& capture) {
    CheckOutcome completed;
    BodyEnding ending;
    {
        const RunningCheck running;
        const ScopedCapture guard(capture);
        // The clock is read only when times were asked for.
        std::optional<std::chrono::steady_clock::time_point> started;
        if (options.time_options) started = std::chrono::steady_clock::now();
        ending = run_body(check, options, completed.result.bench);
        if (started) completed.exec_time = std::chrono::steady_clock::now() - *started;
    }
    // The check's own output reaches the console before its result line does.
    if (!capture) flush_uncaptured_output(UncapturedScope::ThisThread);
    if (check.body.kind == BodyKind::Benchmark && options.measure_benchmarks &&
        ending.how == BodyEnding::How::Completed) {
        completed.result.kind = ResultKind::Measured;
    } else {
        completed.result =
            apply_time_limit(judge(check, ending), check.kind, completed.exec_time, options.time_options);
    }
    if (capture) completed.output = capture->take();
    return completed;
}

}  // namespace

StartedCheck start_check(const CheckDescriptor& check, const CheckRunOptions& options,
                         const std::shared_ptr<CompletionChannel>& channel, std::size_t slot,
                         WorkerStack& stack, WorkerTasks& tasks) {
    WorkerTaskHandle task = tasks.take();
    task->check = check;
    task->options = options;
    if (task->channel != channel) task->channel = channel;
    reuse_capture(task->capture, check, options);
    if (task->parcel.empty()) task->parcel = channel->empty_parcel();
    task->parcel.front() = {slot, {{ResultKind::FailedWithMessage, {}, {}}, std::nullopt, {}}, true};
    const platform::Result<platform::ThreadHandle> started =
        platform::start_thread(worker_main, task.get(), stack.size(), &stack.kept());
    if (started) return {*started, std::move(task)};
    if (!started.error().out_of_resources()) {
        tasks.keep(std::move(task));
        throw Failure("failed to spawn thread to run test: " + started.error().system_text(),
                      runner_location());
    }
    // Out of threads: run it here; its failure report then names this thread.
    task->parcel.front() = {slot, run_with_capture(check, options, task->capture)};
    channel->send_parcel(std::move(task->parcel));
    tasks.keep(std::move(task));
    return {};
}

}  // namespace runner
