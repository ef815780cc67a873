#include "runner/execution/run.hpp"

#include <algorithm>
#include <chrono>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "runner/execution/selection.hpp"
#include "runner/execution/start_order.hpp"
#include "runner/execution/workers.hpp"

namespace runner {

namespace {

using Clock = std::chrono::steady_clock;

bool is_failure(ResultKind kind) {
    return kind == ResultKind::Failed || kind == ResultKind::FailedWithMessage ||
           kind == ResultKind::FailedByTimeLimit;
}

// Kept for the run's end: the registry's descriptor, and the output moved rather than copied.
void count(CompletedCheck&& check, const CheckDescriptor& registered, RunState& state) {
    ReportedCheck reported{&registered, std::move(check.output)};
    switch (check.result.kind) {
        case ResultKind::Ok:
            ++state.passed;
            state.not_failures.push_back(std::move(reported));
            break;
        case ResultKind::Ignored:
            ++state.ignored;
            state.ignores.push_back(std::move(reported));
            break;
        case ResultKind::Measured:
            ++state.measured;
            break;
        case ResultKind::Failed:
            ++state.failed;
            state.failures.push_back(std::move(reported));
            break;
        case ResultKind::FailedWithMessage:
            ++state.failed;
            reported.output += "note: " + check.result.message;
            state.failures.push_back(std::move(reported));
            break;
        case ResultKind::FailedByTimeLimit:
            ++state.failed;
            state.time_failures.push_back(std::move(reported));
            break;
    }
}

// The coordinator's side of a run: what is running, the notices due, the state, the outputs.
class Coordinator {
public:
    Coordinator(std::span<const CheckDescriptor> registry, const RunSettings& settings,
                const Selection& selection, WorkerStack& stack, ReportFormatter& formatter, CheckHook* hook,
                std::chrono::nanoseconds notice_after, NoticeClock notice_clock)
        : registry_(registry),
          settings_(settings),
          selection_(selection),
          stack_(stack),
          formatter_(formatter),
          notice_after_(notice_after),
          notice_clock_(notice_clock),
          channel_(std::make_shared<CompletionChannel>()) {
        options_.capture = !settings.no_capture;
        options_.time_options = settings.time_options;
        options_.measure_benchmarks = settings.run_benchmarks;
        options_.hook = hook;
    }

    // Workers still running (a run ended early) keep what they were handed.
    ~Coordinator() {
        for (std::vector<Running>* list : {&running_, &ended_}) {
            for (Running& running : *list) {
                if (running.thread) (void)running.task.release();
            }
        }
    }
    Coordinator(const Coordinator&) = delete;
    Coordinator& operator=(const Coordinator&) = delete;

    RunState& state() { return state_; }

    // Runs `checks` in order, at most `workers` at once. Empty when the run should go on to
    // finish (all done, or stopped by fail_fast); an error ends the run.
    IoStatus run(const std::vector<const CheckDescriptor*>& checks, std::size_t workers) {
        checks_ = &checks;
        running_.reserve(std::max<std::size_t>(workers, 1));
        ended_.reserve(std::max<std::size_t>(workers, 1));
        return workers <= 1 ? run_serially() : run_in_parallel(workers);
    }

private:
    struct Notice {
        std::size_t slot;
        Clock::time_point due;
    };

    struct Running {
        std::size_t slot;
        std::optional<platform::ThreadHandle> thread;  // empty: no thread
        WorkerTaskHandle task;                         // what the thread was handed
    };

    // The check in `slot` of the current run() call, as the run sees it.
    CheckDescriptor seen(std::size_t slot) const { return selection_.as_run(*(*checks_)[slot]); }

    IoStatus run_serially() {
        // Nothing runs between one check's result and the next one's start: they go out in one
        // write, one per check.
        formatter_.hold_check_results(true);
        IoStatus ended = run_each_serially();
        formatter_.hold_check_results(false);
        return ended;
    }

    IoStatus run_each_serially() {
        for (std::size_t slot = 0; slot < checks_->size(); ++slot) {
            const CheckDescriptor check = seen(slot);
            if (IoStatus error = formatter_.check_started(check)) return error;
            start(check, slot);
            // The worker sends its result before it ends: joining first leaves the message
            // waiting, so the coordinator sleeps once per check (in the join) and the worker
            // has no one to wake.
            join(slot);
            WorkerMessage done = *channel_->receive_until(std::nullopt);
            const bool failed = is_failure(done.outcome.result.kind);
            if (IoStatus error = report(std::move(done))) return error;
            if (settings_.fail_fast && failed) return {};
        }
        return {};
    }

    IoStatus run_in_parallel(std::size_t workers) {
        IoStatus ended = run_each_in_parallel(workers);
        join_ended();
        return ended;
    }

    IoStatus run_each_in_parallel(std::size_t workers) {
        std::size_t next = 0;
        while (next < checks_->size() || !running_.empty()) {
            while (running_.size() < workers && next < checks_->size()) {
                const CheckDescriptor check = seen(next);
                notices_.push_back({next, notice_clock_() + notice_after_});
                if (IoStatus error = formatter_.check_started(check)) return error;
                start(check, next++);
            }
            // The workers that sent their results before the checks above were started have
            // ended by now, most likely: joining them here rather than as each result arrives
            // spares the coordinator a wait on each thread's last moments.
            join_ended();
            std::optional<WorkerMessage> done = channel_->receive_until(earliest_notice());
            if (IoStatus error = give_due_notices()) return error;
            if (!done) continue;
            retire(done->slot);
            const bool failed = is_failure(done->outcome.result.kind);
            if (IoStatus error = report(std::move(*done))) return error;
            if (settings_.fail_fast && failed) return {};
        }
        return {};
    }

    void start(const CheckDescriptor& check, std::size_t slot) {
        running_.push_back({slot, std::nullopt, nullptr});
        if (check.ignore || !(settings_.run_checks || measured_benchmark(check))) {
            channel_->send({slot, {{ResultKind::Ignored, {}, {}}, std::nullopt, {}}});
            return;
        }
        CheckRunOptions options = options_;
        options.position = static_cast<std::size_t>((*checks_)[slot] - registry_.data());
        StartedCheck started = start_check(check, options, channel_, slot, stack_, tasks_);
        running_.back().thread = started.thread;
        running_.back().task = std::move(started.task);
    }

    // Without checks (--bench alone) the benchmarks still run, measured.
    bool measured_benchmark(const CheckDescriptor& check) const {
        return settings_.run_benchmarks && check.body.kind == BodyKind::Benchmark;
    }

    void join(std::size_t slot) {
        if (std::optional<Running> found = stop_running(slot)) joined(*found);
    }

    // The check's result has arrived: its worker no longer counts as running, and is joined later.
    void retire(std::size_t slot) {
        if (std::optional<Running> found = stop_running(slot)) ended_.push_back(std::move(*found));
    }

    // Takes the check in `slot` off the running list.
    std::optional<Running> stop_running(std::size_t slot) {
        const auto found = std::find_if(running_.begin(), running_.end(),
                                        [slot](const Running& running) { return running.slot == slot; });
        if (found == running_.end()) return std::nullopt;
        Running stopped = std::move(*found);
        *found = std::move(running_.back());
        running_.pop_back();
        // Notices of finished checks leave from the front, so that the queue holds about as many
        // as are running rather than every check started in the last minute.
        while (!notices_.empty() && !is_running(notices_.front().slot)) notices_.pop_front();
        return stopped;
    }

    void join_ended() {
        for (Running& ended : ended_) joined(ended);
        ended_.clear();
    }

    // Its task goes to the next check once the thread is gone.
    void joined(Running& running) {
        if (running.thread) platform::join_thread(*running.thread, &stack_.kept());
        if (running.task) tasks_.keep(std::move(running.task));
    }

    bool is_running(std::size_t slot) const {
        return std::any_of(running_.begin(), running_.end(),
                           [slot](const Running& running) { return running.slot == slot; });
    }

    std::optional<Clock::time_point> earliest_notice() const {
        if (notices_.empty()) return std::nullopt;
        return notices_.front().due;
    }

    // Deadlines fall due in start order, since every check gets the same 60 seconds.
    IoStatus give_due_notices() {
        const auto now = notice_clock_();
        while (!notices_.empty() && notices_.front().due <= now) {
            const Notice notice = notices_.front();
            notices_.pop_front();
            if (!is_running(notice.slot)) continue;
            if (IoStatus error = formatter_.check_timed_out(seen(notice.slot))) return error;
        }
        return {};
    }

    IoStatus report(WorkerMessage&& done) {
        CompletedCheck completed{seen(done.slot), std::move(done.outcome.result), done.outcome.exec_time,
                                 std::move(done.outcome.output)};
        if (IoStatus error = formatter_.check_finished(completed, state_)) return error;
        count(std::move(completed), *(*checks_)[done.slot], state_);
        return {};
    }

    std::span<const CheckDescriptor> registry_;
    const RunSettings& settings_;
    const Selection& selection_;
    const std::vector<const CheckDescriptor*>* checks_ = nullptr;  // of the current run() call
    WorkerStack& stack_;
    ReportFormatter& formatter_;
    std::chrono::nanoseconds notice_after_;
    NoticeClock notice_clock_;
    CheckRunOptions options_;
    std::shared_ptr<CompletionChannel> channel_;
    WorkerTasks tasks_;  // after channel_: the tasks hold it
    // At most one per worker, in no order: a few entries, searched in place, allocated once.
    std::vector<Running> running_;
    // Retired: their results are in, their threads not yet joined (one at most between waits).
    std::vector<Running> ended_;
    std::deque<Notice> notices_;
    RunState state_;
};

// Benchmarks are measured only when asked, after the checks and one at a time; otherwise
// they run once among the checks.
void split_benchmarks(std::vector<const CheckDescriptor*>& checks,
                      std::vector<const CheckDescriptor*>& benches, bool measure) {
    if (!measure) return;
    std::vector<const CheckDescriptor*> plain;
    plain.reserve(checks.size());
    for (const CheckDescriptor* check : checks) {
        (check->body.kind == BodyKind::Benchmark ? benches : plain).push_back(check);
    }
    checks = std::move(plain);
}

}  // namespace

std::variant<bool, IoError> run_checks(std::span<const CheckDescriptor> registry, const RunSettings& settings,
                                       std::size_t workers, WorkerStack& stack, ReportFormatter& formatter,
                                       CheckHook* hook, std::chrono::nanoseconds notice_after,
                                       NoticeClock notice_clock) {
    const auto run_started = Clock::now();
    Selection selection = select_checks(registry, settings);
    const std::optional<std::uint64_t> seed = shuffle_seed(settings);
    if (IoStatus error = formatter.run_started({selection.checks.size(), seed})) return *error;

    Coordinator coordinator(registry, settings, selection, stack, formatter, hook, notice_after,
                            notice_clock);
    RunState& state = coordinator.state();
    state.total = selection.checks.size();
    // Most checks pass: their entries are known in number before the run.
    state.not_failures.reserve(selection.checks.size());
    state.filtered_out = selection.filtered_out;

    if (seed) shuffle_checks(selection.checks, *seed);
    std::vector<const CheckDescriptor*> benches;
    split_benchmarks(selection.checks, benches, settings.run_benchmarks);
    if (IoStatus error = coordinator.run(selection.checks, workers)) return *error;
    const bool stopped = settings.fail_fast && state.failed > 0;
    if (!stopped) {
        if (IoStatus error = coordinator.run(benches, 1)) return *error;
    }
    state.elapsed = Clock::now() - run_started;
    return formatter.run_finished(state);
}

IoStatus list_checks(std::span<const CheckDescriptor> registry, const RunSettings& settings,
                     ReportFormatter& formatter) {
    const Selection selection = select_checks(registry, settings);
    if (IoStatus error = formatter.discovery_started()) return error;
    DiscoveryCounts counts;
    for (std::size_t position = 0; position < selection.checks.size(); ++position) {
        const CheckDescriptor check = selection.at(position);
        const bool bench = check.body.kind == BodyKind::Benchmark;
        const std::string_view kind_word = bench ? "benchmark" : "test";
        ++(bench ? counts.benchmarks : counts.tests);
        if (check.ignore) ++counts.ignored;
        if (IoStatus error = formatter.check_discovered(check, kind_word)) return error;
    }
    return formatter.discovery_finished(counts);
}

}  // namespace runner
