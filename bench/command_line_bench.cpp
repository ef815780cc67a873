// The cost of one check's parse: build the grammar, parse its argument vector, extract the
// model. Run over the 43 argument vectors of the check suite.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "command_line/extraction.hpp"
#include "command_line/grammar.hpp"

namespace {

using Words = std::vector<std::string>;

const std::vector<Words> check_vectors = {
    {"jay", "setup", "testid"},
    {"jay", "setup", "testid", "wait"},
    {"jay", "poll", "myid"},
    {"jay", "poll", "myid", "listen", "--setup", "--live", "--psyche"},
    {"jay", "poll", "myid", "--session-id", "abc-123-uuid"},
    {"jay", "doctor"},
    {"jay", "doctor", "--fix"},
    {"jay", "send", "target", "from"},
    {"jay", "send", "target"},
    {"jay", "send", "target", "--reply-to", "myid"},
    {"jay", "send", "target", "from", "--deferred"},
    {"jay", "deliver", "target", "from"},
    {"jay", "ring", "target", "from"},
    {"jay", "ring", "target"},
    {"jay", "ask", "target", "from"},
    {"jay", "reply", "sender", "myid"},
    {"jay", "list"},
    {"jay", "stop", "myid"},
    {"jay", "stop", "--all"},
    {"jay", "cleanup-session"},
    {"jay", "cleanup-session", "sess123"},
    {"jay", "gsd-setup"},
    {"jay", "reboot", "myid"},
    {"jay", "reboot"},
    {"jay", "stash", "myid"},
    {"jay", "stash", "myid", "has_psyche"},
    {"jay", "session-resume"},
    {"jay", "foobar"},
    {"jay", "live", "start", "waffle"},
    {"jay", "live", "start", "waffle", "--period", "600"},
    {"jay", "live", "stop", "myid"},
    {"jay", "live", "stop", "--all"},
    {"jay", "live", "list"},
    {"jay", "live", "commune", "selfid"},
    {"jay", "live", "commune"},
    {"jay", "live", "amend-signoff", "quill", "extra", "work", "done"},
    {"jay", "live", "pulse-wait", "120"},
    {"jay", "live", "list-psyches"},
    {"jay", "live", "context-save", "selfid", "summary", "text"},
    {"jay", "live", "psyche-download", "selfid"},
    {"jay", "live", "clear-psyche", "selfid"},
    {"jay", "live", "revive", "myid"},
    {"jay", "live", "revive", "myid", "--period", "300"},
};

// One iteration parses all 43; "per_call" is the time of one parse_command_line.
void ParseCommandLineOverTheCheckVectors(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& words : check_vectors) {
            auto outcome = command_line::parse_command_line(words);
            benchmark::DoNotOptimize(outcome);
        }
    }
    state.counters["per_call"] = benchmark::Counter(static_cast<double>(check_vectors.size()),
                                                    benchmark::Counter::kIsIterationInvariantRate |
                                                        benchmark::Counter::kInvert);
}
BENCHMARK(ParseCommandLineOverTheCheckVectors);

// The grammar alone, built afresh as every parse does: the share of the cost above it takes.
void BuildRootCommand(benchmark::State& state) {
    for (auto _ : state) {
        auto root = command_line::build_root_command();
        benchmark::DoNotOptimize(root);
    }
}
BENCHMARK(BuildRootCommand);

}  // namespace

BENCHMARK_MAIN();
