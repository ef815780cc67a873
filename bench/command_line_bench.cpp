// The cost of one check's parse: build the grammar, parse its argument vector, extract the
// model. Run over the 43 argument vectors of the check suite. Each benchmark reports the time
// of one call ("per_call") and the heap allocations one call makes ("allocs_per_call").
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

#include "arg_parser/coverage.hpp"
#include "command_line/extraction.hpp"
#include "command_line/grammar.hpp"

namespace {

// Every operator new of this program counts here; only the benchmarks read it.
std::atomic<std::uint64_t> allocations{0};

}  // namespace

// Kept out of line: inlined, g++ pairs the free below with the new above and warns of a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
// The standard memory resources allocate through the aligned forms.
[[gnu::noinline]] void* operator new(std::size_t size, std::align_val_t alignment) {
    allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    if (void* memory = std::aligned_alloc(align, (size + align - 1) / align * align)) return memory;
    throw std::bad_alloc();
}
[[gnu::noinline]] void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
[[gnu::noinline]] void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}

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

// Counts the allocations of the timed loop and reports both figures per call, for
// `calls_per_iteration` calls in each iteration.
class PerCall {
public:
    explicit PerCall(benchmark::State& state) : state_(state) {}
    ~PerCall() {
        const auto calls = static_cast<double>(state_.iterations()) * calls_per_iteration_;
        const auto counted = allocations.load(std::memory_order_relaxed) - start_;
        state_.counters["per_call"] =
            benchmark::Counter(calls_per_iteration_,
                               benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
        state_.counters["allocs_per_call"] = calls > 0 ? static_cast<double>(counted) / calls : 0.0;
    }
    void calls_per_iteration(double calls) { calls_per_iteration_ = calls; }

private:
    benchmark::State& state_;
    std::uint64_t start_ = allocations.load(std::memory_order_relaxed);
    double calls_per_iteration_ = 1;
};

// One iteration parses all 43 the way a check does: build, parse, extract.
void ParseCommandLineOverTheCheckVectors(benchmark::State& state) {
    PerCall per_call(state);
    per_call.calls_per_iteration(static_cast<double>(check_vectors.size()));
    for (auto _ : state) {
        for (const auto& words : check_vectors) {
            auto outcome = command_line::parse_command_line(words);
            benchmark::DoNotOptimize(outcome);
        }
    }
}
BENCHMARK(ParseCommandLineOverTheCheckVectors);

// The grammar alone, built afresh in its own arena (and released) as every parse does.
void BuildRootCommand(benchmark::State& state) {
    PerCall per_call(state);
    for (auto _ : state) {
        command_line::ParseArena arena;
        auto root = command_line::build_root_command(arena.get());
        benchmark::DoNotOptimize(root);
    }
}
BENCHMARK(BuildRootCommand);

// The same on the heap, as a caller without an arena builds it.
void BuildRootCommandOnTheHeap(benchmark::State& state) {
    PerCall per_call(state);
    for (auto _ : state) {
        auto root = command_line::build_root_command();
        benchmark::DoNotOptimize(root);
    }
}
BENCHMARK(BuildRootCommandOnTheHeap);

// Parse and extraction of the 43 vectors on one definition built beforehand.
void ParseAndExtractOnABuiltDefinition(benchmark::State& state) {
    const arg_parser::Command root = command_line::build_root_command();
    PerCall per_call(state);
    per_call.calls_per_iteration(static_cast<double>(check_vectors.size()));
    for (auto _ : state) {
        for (const auto& words : check_vectors) {
            arg_parser::ParseOutcome parsed = arg_parser::parse(root, words);
            if (auto* matches = std::get_if<arg_parser::Matches>(&parsed)) {
                auto cli = command_line::Cli::from_parse_results(*matches);
                benchmark::DoNotOptimize(cli);
            }
            benchmark::DoNotOptimize(parsed);
        }
    }
}
BENCHMARK(ParseAndExtractOnABuiltDefinition);

// The 43 parses with a grammar coverage recording each, as the checks make them under
// CHECK_GRAMMAR_COVERAGE; ParseCommandLineOverTheCheckVectors is the same without.
void ParseCommandLineOverTheCheckVectorsWithCoverage(benchmark::State& state) {
    PerCall per_call(state);
    per_call.calls_per_iteration(static_cast<double>(check_vectors.size()));
    for (auto _ : state) {
        for (const auto& words : check_vectors) {
            arg_parser::Coverage coverage;
            auto outcome = command_line::parse_command_line(words, &coverage);
            benchmark::DoNotOptimize(outcome);
            benchmark::DoNotOptimize(coverage);
        }
    }
}
BENCHMARK(ParseCommandLineOverTheCheckVectorsWithCoverage);

// The end of a covered run: the document of the 43 recordings over a fresh definition.
void CoverageDocumentOfTheCheckVectors(benchmark::State& state) {
    std::vector<arg_parser::Coverage> recordings(check_vectors.size());
    std::vector<std::string> names;
    std::vector<arg_parser::NamedCoverage> named;
    for (std::size_t i = 0; i < check_vectors.size(); ++i) {
        (void)command_line::parse_command_line(check_vectors[i], &recordings[i]);
        names.push_back("check_" + std::to_string(i));
    }
    for (std::size_t i = 0; i < recordings.size(); ++i) named.push_back({names[i], &recordings[i]});
    PerCall per_call(state);
    for (auto _ : state) {
        std::string document = arg_parser::coverage_document(command_line::build_root_command(), named);
        benchmark::DoNotOptimize(document);
    }
}
BENCHMARK(CoverageDocumentOfTheCheckVectors);

}  // namespace

BENCHMARK_MAIN();
