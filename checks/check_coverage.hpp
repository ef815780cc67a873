// What the checks' parses reach of the grammar, recorded when CHECK_GRAMMAR_COVERAGE names a
// file. Each check records into a slot of its own while it runs, so the parse path takes no
// lock; when the run ends, however it ends, the finished checks' slots are merged into one JSON
// document written to that file.
#pragma once

#include <array>
#include <cstddef>
#include <span>
#include <type_traits>
#include <utility>

#include "runner/core/check.hpp"

// Declared only: the check file includes this header, and the engine's and the runner's entry
// headers would double the time it takes to compile.
namespace arg_parser {
class Coverage;
}

namespace check_coverage {

// The recording of the check running on this thread; none when coverage is off.
arg_parser::Coverage* current();

// The recordings of one run, one slot per check, and the file they go to.
struct Recordings;

// The recordings for `count` checks when CHECK_GRAMMAR_COVERAGE names a file (read by the
// runner's reading of it; unset, empty or not UTF-8 is off), else none. Never freed: a
// worker the runner gave up on may still write its slot as the process ends.
Recordings* start_recordings(std::size_t count);

// Runs `body` with slot `index` as this thread's recording, and marks the slot finished however
// the body ends.
runner::BodyOutcome run_recorded(Recordings& recordings, std::size_t index, runner::CheckFn body);

// runner::run_registry of `registry`, untouched.
void run_plain(std::span<const runner::CheckDescriptor> registry, int argc, char** argv);

// runner::run_registry of `recorded` (the registry with its bodies wrapped), with the document of
// `registry`'s finished slots among the run's outputs: the runner writes it when the run ends,
// however it ends; a document that cannot be written is reported on standard error and fails
// the run.
void run_with_recordings(std::span<const runner::CheckDescriptor> registry,
                         std::span<const runner::CheckDescriptor> recorded, Recordings& recordings, int argc,
                         char** argv);

// runner::run_registry with the recording around every check body when coverage is asked for;
// the registry runs untouched otherwise.
template <const auto& Registry>
class RecordedRun {
public:
    static void run(int argc, char** argv) {
        recordings_ = start_recordings(count);
        if (!recordings_) {
            run_plain(Registry, argc, argv);
            return;
        }
        static const auto recorded = with_recording(std::make_index_sequence<count>());
        run_with_recordings(Registry, recorded, *recordings_, argc, argv);
    }

private:
    static constexpr std::size_t count = std::tuple_size_v<std::remove_cvref_t<decltype(Registry)>>;

    template <std::size_t Index>
    static runner::BodyOutcome body() {
        return run_recorded(*recordings_, Index, Registry[Index].body.check);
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
    static inline Recordings* recordings_ = nullptr;
};

}  // namespace check_coverage
