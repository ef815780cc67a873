// The cost of recording grammar coverage: the 43 check parses (build, parse, extract) without a
// recording, as every run without CHECK_GRAMMAR_COVERAGE makes them, and with one recording per
// parse, as each check makes them with it.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "arg_parser/coverage.hpp"
#include "command_line/extraction.hpp"
#include "command_line/grammar.hpp"

namespace {

using Words = std::vector<std::string>;

// The first word of each vector is the program name. The words are made once, outside every timed
// loop, and the per-call figure follows the size of this list, so a vector added here needs no
// other change.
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

// Reports the time of one parse rather than of a whole pass over the vectors. The library
// multiplies the count by the iterations, divides by the time and inverts the rate: 1000
// iterations in 0.43 s are 43,000 parses, 100,000 per second, hence 10 microseconds each. This
// holds only for a loop that parses every vector once per iteration.
void per_call(benchmark::State& state) {
    state.counters["per_call"] =
        benchmark::Counter(static_cast<double>(check_vectors.size()),
                           benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// The baseline for CheckParsesWithCoverage: same vectors, same loop, with a null recording. Keep
// the two loops alike, or their difference no longer shows the cost of recording alone.
void CheckParsesWithoutCoverage(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& words : check_vectors) {
            auto outcome = command_line::parse_command_line(words, nullptr);
            benchmark::DoNotOptimize(outcome);
        }
    }
    // Set after the loop, where it adds nothing to the measured time.
    per_call(state);
}
BENCHMARK(CheckParsesWithoutCoverage);

void CheckParsesWithCoverage(benchmark::State& state) {
    for (auto _ : state) {
        for (const auto& words : check_vectors) {
            // A new recording for each parse, so none grows over the iterations; making and
            // destroying it is part of the measured cost.
            arg_parser::Coverage coverage;
            auto outcome = command_line::parse_command_line(words, &coverage);
            benchmark::DoNotOptimize(outcome);
            benchmark::DoNotOptimize(coverage);
        }
    }
    per_call(state);
}
BENCHMARK(CheckParsesWithCoverage);

// The end of a covered run: the document of all 43 recordings over a fresh definition.
void CoverageDocumentOfTheChecks(benchmark::State& state) {
    // Sized in full at once, because the addresses of its elements are taken below and growth
    // would move them.
    std::vector<arg_parser::Coverage> recordings(check_vectors.size());
    std::vector<std::string> names;
    // The recordings are made before timing starts, one per vector, each named by its index from
    // "check_0" to "check_42".
    for (std::size_t i = 0; i < check_vectors.size(); ++i) {
        (void)command_line::parse_command_line(check_vectors[i], &recordings[i]);
        names.push_back("check_" + std::to_string(i));
    }
    std::vector<arg_parser::NamedCoverage> named;
    // A separate loop, so that names has stopped growing before its strings are handed on; growth
    // would move them and leave any view of them dangling.
    for (std::size_t i = 0; i < recordings.size(); ++i) named.push_back({names[i], &recordings[i]});
    // An iteration covers building the root command and writing one document from all the
    // recordings. The time reported is for the whole document, which is why per_call is not used
    // here.
    for (auto _ : state) {
        std::string document = arg_parser::coverage_document(command_line::build_root_command(), named);
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(CoverageDocumentOfTheChecks);

}  // namespace

BENCHMARK_MAIN();
