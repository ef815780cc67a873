#include "runner/execution/run.hpp"

#include <chrono>
#include <deque>
#include <map>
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

void count(const CompletedCheck& check, RunState& state) {
    ReportedCheck reported{check.descriptor, check.output};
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
    Coordinator(const RunSettings& settings, WorkerStack& stack, ReportFormatter& formatter,
                std::chrono::nanoseconds notice_after, NoticeClock notice_clock)
        : settings_(settings),
          stack_(stack),
          formatter_(formatter),
          notice_after_(notice_after),
          notice_clock_(notice_clock),
          channel_(std::make_shared<CompletionChannel>()) {
        options_.capture = !settings.no_capture;
        options_.time_options = settings.time_options;
        options_.measure_benchmarks = settings.run_benchmarks;
    }

    RunState& state() { return state_; }

    // Runs `checks` in order, at most `workers` at once. Empty when the run should go on to
    // finish (all done, or stopped by fail_fast); an error ends the run.
    IoStatus run(const std::vector<CheckDescriptor>& checks, std::size_t workers) {
        return workers <= 1 ? run_serially(checks) : run_in_parallel(checks, workers);
    }

private:
    IoStatus run_serially(const std::vector<CheckDescriptor>& checks) {
        for (std::size_t slot = 0; slot < checks.size(); ++slot) {
            if (IoStatus error = formatter_.check_started(checks[slot])) return error;
            start(checks[slot], slot);
            WorkerMessage done = *channel_->receive_until(std::nullopt);
            join(done.slot);
            if (IoStatus error = report(done.check)) return error;
            if (settings_.fail_fast && is_failure(done.check.result.kind)) return {};
        }
        return {};
    }

    IoStatus run_in_parallel(const std::vector<CheckDescriptor>& checks, std::size_t workers) {
        std::size_t next = 0;
        while (next < checks.size() || !running_.empty()) {
            while (running_.size() < workers && next < checks.size()) {
                const CheckDescriptor& check = checks[next];
                notices_.push_back({next, notice_clock_() + notice_after_, check});
                if (IoStatus error = formatter_.check_started(check)) return error;
                start(check, next++);
            }
            std::optional<WorkerMessage> done = channel_->receive_until(earliest_notice());
            if (IoStatus error = give_due_notices()) return error;
            if (!done) continue;
            join(done->slot);
            if (IoStatus error = report(done->check)) return error;
            if (settings_.fail_fast && is_failure(done->check.result.kind)) return {};
        }
        return {};
    }

    void start(const CheckDescriptor& check, std::size_t slot) {
        running_[slot] = std::nullopt;
        if (check.ignore || !(settings_.run_checks || measured_benchmark(check))) {
            CompletedCheck ignored{check, {ResultKind::Ignored, {}, {}}, std::nullopt, {}};
            channel_->send({slot, std::move(ignored)});
            return;
        }
        running_[slot] = start_check(check, options_, channel_, slot, stack_);
    }

    // Without checks (--bench alone) the benchmarks still run, measured.
    bool measured_benchmark(const CheckDescriptor& check) const {
        return settings_.run_benchmarks && check.body.kind == BodyKind::Benchmark;
    }

    void join(std::size_t slot) {
        const auto found = running_.find(slot);
        if (found == running_.end()) return;
        if (found->second) platform::join_thread(*found->second, &stack_.kept());
        running_.erase(found);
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
            if (!running_.contains(notice.slot)) continue;
            if (IoStatus error = formatter_.check_timed_out(notice.check)) return error;
        }
        return {};
    }

    IoStatus report(const CompletedCheck& check) {
        if (IoStatus error = formatter_.check_finished(check, state_)) return error;
        count(check, state_);
        return {};
    }

    struct Notice {
        std::size_t slot;
        Clock::time_point due;
        CheckDescriptor check;
    };

    const RunSettings& settings_;
    WorkerStack& stack_;
    ReportFormatter& formatter_;
    std::chrono::nanoseconds notice_after_;
    NoticeClock notice_clock_;
    CheckRunOptions options_;
    std::shared_ptr<CompletionChannel> channel_;
    std::map<std::size_t, std::optional<platform::ThreadHandle>> running_;  // by slot; empty: no thread
    std::deque<Notice> notices_;
    RunState state_;
};

// Benchmarks are measured only when asked, after the checks and one at a time; otherwise
// they run once among the checks.
void split_benchmarks(std::vector<CheckDescriptor>& checks, std::vector<CheckDescriptor>& benches,
                      bool measure) {
    if (!measure) return;
    std::vector<CheckDescriptor> plain;
    for (const CheckDescriptor& check : checks) {
        (check.body.kind == BodyKind::Benchmark ? benches : plain).push_back(check);
    }
    checks = std::move(plain);
}

}  // namespace

std::variant<bool, IoError> run_checks(std::span<const CheckDescriptor> registry, const RunSettings& settings,
                                       std::size_t workers, WorkerStack& stack, ReportFormatter& formatter,
                                       std::chrono::nanoseconds notice_after, NoticeClock notice_clock) {
    const auto run_started = Clock::now();
    Selection selection = select_checks(registry, settings);
    const std::optional<std::uint64_t> seed = shuffle_seed(settings);
    if (IoStatus error = formatter.run_started({selection.checks.size(), seed})) return *error;

    Coordinator coordinator(settings, stack, formatter, notice_after, notice_clock);
    RunState& state = coordinator.state();
    state.total = selection.checks.size();
    state.filtered_out = selection.filtered_out;

    if (seed) shuffle_checks(selection.checks, *seed);
    std::vector<CheckDescriptor> benches;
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
    for (const CheckDescriptor& check : selection.checks) {
        const bool bench = check.body.kind == BodyKind::Benchmark;
        const std::string_view kind_word = bench ? "benchmark" : "test";
        ++(bench ? counts.benchmarks : counts.tests);
        if (check.ignore) ++counts.ignored;
        if (IoStatus error = formatter.check_discovered(check, kind_word)) return error;
    }
    return formatter.discovery_finished(counts);
}

}  // namespace runner
