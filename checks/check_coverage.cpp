#include "checks/check_coverage.hpp"

#include <atomic>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "arg_parser/coverage.hpp"
#include "command_line/grammar.hpp"
#include "runner/core/environment_lookup.hpp"
#include "runner/options/environment.hpp"
#include "runner/options/environment_table.hpp"
#include "runner/runner.hpp"

namespace check_coverage {

// One check's recording: written only by the thread running that check, read only once the
// check has finished.
struct Slot {
    arg_parser::Coverage coverage;
    std::atomic<bool> finished{false};
};

struct Recordings {
    Recordings(std::string path, std::size_t count) : path(std::move(path)), slots(count) {}
    std::string path;
    std::vector<Slot> slots;
};

namespace {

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

std::string document_of(std::span<const runner::CheckDescriptor> registry, std::span<const Slot> slots) {
    std::vector<arg_parser::NamedCoverage> recordings;
    for (std::size_t i = 0; i < registry.size() && i < slots.size(); ++i) {
        // A check still running (given up on by the runner) is left out: its slot is not ours to read.
        if (slots[i].finished.load(std::memory_order_acquire)) {
            recordings.push_back({registry[i].name, &slots[i].coverage});
        }
    }
    return arg_parser::coverage_document(command_line::build_root_command(), recordings);
}

}  // namespace

arg_parser::Coverage* current() {
    return running_check;
}

runner::BodyOutcome run_recorded(Recordings& recordings, std::size_t index, runner::CheckFn body) {
    const CurrentRecording recording(recordings.slots[index]);
    return body();
}

Recordings* start_recordings(std::size_t count) {
    std::optional<std::string> path = runner::grammar_coverage_file(runner::process_environment());
    if (!path) return nullptr;
    return new Recordings(std::move(*path), count);
}

void run_plain(std::span<const runner::CheckDescriptor> registry, int argc, char** argv) {
    runner::run_registry(registry, argc, argv);
}

void run_with_recordings(std::span<const runner::CheckDescriptor> registry,
                         std::span<const runner::CheckDescriptor> recorded, Recordings& recordings, int argc,
                         char** argv) {
    // One of the run's outputs, written by the runner with the others' file rules.
    using enum runner::ReadMoment;
    using enum runner::VariableRule;
    const runner::ProgramDocument document{
        std::string(runner::variable_name<runner::Variable::GrammarCoverage, ProgramStart, Text>()),
        "the grammar coverage", recordings.path, [&] { return document_of(registry, recordings.slots); }};
    runner::run_registry(recorded, argc, argv, std::span(&document, 1));
}

}  // namespace check_coverage
