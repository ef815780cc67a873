/*
 * Gives each check its own grammar recording and turns the finished ones into one document.
 * run_recorded points a thread-local at the slot for as long as the body runs, so code on that
 * thread can find it through current without being passed anything. The slot's finished flag is
 * what tells write_document that a recording may be read.
 */
#include "tests/check_coverage.hpp"

#include <string>
#include <vector>

#include "command_line/grammar.hpp"
#include "runner/core/environment_lookup.hpp"
#include "runner/core/output_sink.hpp"
#include "runner/platform/log_file.hpp"

namespace check_coverage {

namespace {

// Per thread, so that parallel checks never share a recording.
thread_local arg_parser::Coverage* running_check = nullptr;

class CurrentRecording {
public:
    explicit CurrentRecording(Slot& slot) : slot_(slot), previous_(running_check) {
        running_check = &slot.coverage;
    }
    // The flag is set last: the release store pairs with the acquire load in write_document, so a
    // reader that sees true also sees all that the check recorded.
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

bool refuse(const std::string& path, const std::string& reason) {
    (void)runner::write_all(2, "error: cannot write the grammar coverage to " + path + ": " + reason + "\n");
    return false;
}

}  // namespace

arg_parser::Coverage* current() {
    return running_check;
}

runner::BodyOutcome run_recorded(Slot& slot, runner::CheckFn body) {
    // The guard has to be a named local, so that it lives until the body has returned or thrown.
    const CurrentRecording recording(slot);
    return body();
}

std::optional<std::string> requested_file() {
    std::optional<std::string> path =
        runner::read_text_variable(runner::process_environment(), "CHECK_GRAMMAR_COVERAGE");
    if (path && path->empty()) return std::nullopt;
    return path;
}

bool write_document(const std::string& path, std::span<const runner::CheckDescriptor> registry,
                    std::span<const Slot> slots) {
    std::vector<arg_parser::NamedCoverage> recordings;
    // Slot i belongs to registry entry i, and the shorter of the two ends the loop.
    for (std::size_t i = 0; i < registry.size() && i < slots.size(); ++i) {
        // A check still running (given up on by the runner) is left out: its slot is not ours to read.
        if (slots[i].finished.load(std::memory_order_acquire)) {
            recordings.push_back({registry[i].name, &slots[i].coverage});
        }
    }
    const std::string document =
        arg_parser::coverage_document(command_line::build_root_command(), recordings);
    auto created = runner::platform::create_log_file(path);
    if (auto* reason = std::get_if<std::string>(&created)) return refuse(path, *reason);
    const int fd = std::get<int>(created);
    const runner::IoStatus written = runner::write_all(fd, document);
    // Closed before the status is looked at, so the descriptor is released on a failed write too.
    runner::platform::close_log_file(fd);
    if (written) return refuse(path, written->message);
    return true;
}

}  // namespace check_coverage
