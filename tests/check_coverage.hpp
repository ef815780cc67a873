// What the checks' parses reach of the grammar, recorded when CHECK_GRAMMAR_COVERAGE names a
// file. Each check records into a slot of its own while it runs, so the parse path takes no
// lock; when the run ends, however it ends, the finished checks' slots are merged into one JSON
// document written to that file.
#pragma once

#include <array>
#include <atomic>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <type_traits>
#include <utility>

#include "arg_parser/coverage.hpp"
#include "runner/core/check.hpp"
#include "runner/runner.hpp"

namespace check_coverage {

// The recording of the check running on this thread; none when coverage is off.
arg_parser::Coverage* current();

// One check's recording: written only by the thread running that check, read only once the
// check has finished.
struct Slot {
    arg_parser::Coverage coverage;
    std::atomic<bool> finished{false};
};

// Runs `body` with `slot` as this thread's recording, and marks the slot finished however the
// body ends.
runner::BodyOutcome run_recorded(Slot& slot, runner::CheckFn body);

// The file named by CHECK_GRAMMAR_COVERAGE, read through the runner's environment lookup;
// none when it is unset, empty or not UTF-8.
std::optional<std::string> requested_file();

// Writes the document of `registry`'s finished slots to `path`; false (with a message on
// standard error) when it cannot.
bool write_document(const std::string& path, std::span<const runner::CheckDescriptor> registry,
                    std::span<const Slot> slots);

// runner::run_registry with the recording around every check body when coverage is asked for;
// the registry runs untouched otherwise.
template <const auto& Registry>
class RecordedRun {
public:
    static void run(int argc, char** argv) {
        const std::optional<std::string> path = requested_file();
        if (!path) {
            runner::run_registry(Registry, argc, argv);
            return;
        }
        // Never freed: a worker the runner gave up on may still write its slot as the process ends.
        slots_ = new std::array<Slot, count>();
        static const auto recorded = with_recording(std::make_index_sequence<count>());
        runner::run_registry(recorded, argc, argv, [&] { return write_document(*path, Registry, *slots_); });
    }

private:
    static constexpr std::size_t count = std::tuple_size_v<std::remove_cvref_t<decltype(Registry)>>;

    template <std::size_t Index>
    static runner::BodyOutcome body() {
        return run_recorded((*slots_)[Index], Registry[Index].body.check);
    }

    template <std::size_t... Index>
    static auto with_recording(std::index_sequence<Index...>) {
        auto recorded = Registry;
        // Only plain check bodies: anything else goes to the runner as it is, to run or refuse.
        ((recorded[Index].body.check =
              recorded[Index].body.check ? &body<Index> : recorded[Index].body.check),
         ...);
        return recorded;
    }

    // Set once, before any check starts.
    static inline std::array<Slot, count>* slots_ = nullptr;
};

}  // namespace check_coverage
