#include "checks/check_coverage.hpp"

#include <atomic>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "arg_parser/coverage.hpp"
#include "command_line/grammar.hpp"
#include "platform/environment.hpp"
#include "runner/core/check_hook.hpp"
#include "runner/runner.hpp"
#include "text/utf8.hpp"

namespace check_coverage {

namespace {

// One check's recording: written only by the thread running that check, read only once the
// check has finished.
struct Slot {
    arg_parser::Coverage coverage;
    std::atomic<bool> finished{false};
};

// Per thread, so that parallel checks never share a recording.
thread_local arg_parser::Coverage* running_check = nullptr;

class CurrentRecording {
public:
    explicit CurrentRecording(Slot& slot) : slot_(slot), previous_(running_check) {
        running_check = &slot.coverage;
    }
    ~CurrentRecording() {
        running_check = previous_;
        slot_.finished.store(true, std::memory_order_release);
    }
    CurrentRecording(const CurrentRecording&) = delete;
    CurrentRecording& operator=(const CurrentRecording&) = delete;

private:
    Slot& slot_;
    arg_parser::Coverage* previous_;
};

// One slot per check of the registry; each body runs with its check's slot as this thread's
// recording, which is marked finished however the body ends.
class Recordings final : public runner::CheckHook {
public:
    explicit Recordings(std::size_t count) : slots_(count) {}

    void around(std::size_t position, runner::CheckCall body) override {
        const CurrentRecording recording(slots_.at(position));
        body();
    }

    std::string document(std::span<const runner::CheckDescriptor> registry) const {
        std::vector<arg_parser::NamedCoverage> recordings;
        for (std::size_t i = 0; i < registry.size() && i < slots_.size(); ++i) {
            // A check still running (given up on by the runner) is left out: its slot is not ours to read.
            if (slots_[i].finished.load(std::memory_order_acquire)) {
                recordings.push_back({registry[i].name, &slots_[i].coverage});
            }
        }
        return arg_parser::coverage_document(command_line::build_root_command(), recordings);
    }

private:
    std::vector<Slot> slots_;
};

std::optional<std::string> coverage_file() {
    std::optional<std::string> path = platform::environment_variable(variable);
    if (!path || path->empty() || !text::is_valid_utf8(*path)) return std::nullopt;
    return path;
}

}  // namespace

arg_parser::Coverage* current() {
    return running_check;
}

void run(std::span<const runner::CheckDescriptor> registry, int argc, char** argv) {
    const std::optional<std::string> path = coverage_file();
    if (!path) {
        runner::run_registry(registry, argc, argv);
        return;
    }
    // Never freed: a worker the runner gave up on may still write its slot as the process ends.
    static Recordings* const recordings = new Recordings(registry.size());
    // One of the run's outputs, written by the runner with the others' file rules.
    const runner::ProgramDocument document{variable, "the grammar coverage", *path,
                                           [registry] { return recordings->document(registry); }};
    runner::run_registry(registry, argc, argv, std::span(&document, 1), recordings);
}

}  // namespace check_coverage
