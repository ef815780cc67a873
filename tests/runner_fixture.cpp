// A check program with synthetic checks, for the runner's end-to-end tests and the Windows comparison:
// checks that pass, fail in each way a check can, print, are ignored, must fail, or take their time, and a
// benchmark; with RUNNER_FIXTURE_HAZARDS set, the checks that end the process or exhaust memory instead.
#include <unistd.h>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iostream>
#include <new>
#include <source_location>
#include <stdexcept>
#include <string>
#include <string_view>
#include <thread>
#ifndef _WIN32  // no fork there
#include <sys/wait.h>
#endif

#include "platform/environment.hpp"
#include "runner/execution/assertions.hpp"
#include "runner/execution/bencher.hpp"
#include "runner/execution/capture.hpp"
#include "runner/runner.hpp"

namespace {

using runner::BodyOutcome;

constexpr std::string_view source_path = "tests/runner_fixture";

runner::FailureLocation here(std::source_location where = std::source_location::current()) {
    return {std::string(source_path), static_cast<std::uint32_t>(where.line()),
            static_cast<std::uint32_t>(where.column())};
}

BodyOutcome passes() {
    return {};
}

// Sums a page of bytes: quick, with a throughput to show.
void bench_sum_page(runner::Bencher& bencher) {
    std::array<std::uint8_t, 4096> page{};
    for (std::size_t i = 0; i < page.size(); ++i) page[i] = static_cast<std::uint8_t>(i);
    bencher.set_bytes(page.size());
    bencher.iter([&page] {
        std::uint64_t sum = 0;
        for (const std::uint8_t byte : page) sum += byte;
        volatile std::uint64_t kept = sum;  // so the sum is not optimised away
        (void)kept;
    });
}

BodyOutcome fail_equality() {
    std::cout << "about to compare\n";
    runner::assert_equal(
        std::uint64_t{300}, std::uint64_t{500}, [](std::uint64_t value) { return std::to_string(value); },
        here());
    return {};
}

// Output that a JSON line and a JUnit document must carry intact: a CDATA end, a quote, a
// processing-instruction start and control characters (ESC from colour, a bell, DEL).
BodyOutcome fail_printing_markup() {
    std::cout << "a ]]> b \"quoted\" <?pi?> \x1b[31mred\x1b[0m \x07 \x7f tab\there\n";
    runner::fail("markup printed", here());
}

BodyOutcome fail_returned_text() {
    return "returned as a failure";
}

BodyOutcome fail_std_exception() {
    throw std::runtime_error("out of range somewhere");
}

BodyOutcome fail_with_long_message() {
    runner::fail("long: " + std::string(600, 'x'), here());
}

BodyOutcome fatal_terminate() {
    std::cout << "written before the end\n";
    std::terminate();
}

BodyOutcome pass_helper_thread_output() {
    std::thread helper([capture = runner::current_capture()] {
        runner::ScopedCapture inherit(capture);
        std::cout << "from the helper thread\n";
    });
    helper.join();
    return {};
}

BodyOutcome pass_printing() {
    std::cout << "to standard output\n";
    std::cerr << "to standard error\n";
    return {};
}

BodyOutcome should_fail_fails() {
    runner::fail("failing as expected", here());
}

BodyOutcome should_fail_text_non_text() {
    throw 42;
}

BodyOutcome slow_sleeps() {
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return {};
}

// The hazards. Each prints first, so that a test can see its output shown before the end.

BodyOutcome fatal_abort() {
    std::cout << "written before the abort\n";
    std::abort();
}

// A sanitizer build would stop at the null pointer itself; the point is the fault that follows.
[[gnu::no_sanitize("null")]] BodyOutcome fatal_null_dereference() {
    std::cout << "written before the bad access\n";
    volatile int* volatile nowhere = nullptr;  // volatile: the compiler cannot see it is null
    *nowhere = 1;
    return {};
}

// Never ends before the stack does; the volatile limit keeps the compiler from calling it
// endless, and the use of the frame after the call keeps it from becoming a loop.
std::uint64_t deeper(std::uint64_t depth) {
    static volatile std::uint64_t limit = UINT64_MAX;
    volatile char frame[512];
    frame[depth % sizeof frame] = static_cast<char>(depth);
    if (depth == limit) return 0;
    return deeper(depth + 1) + static_cast<std::uint64_t>(frame[depth % sizeof frame]);
}

BodyOutcome fatal_stack_overflow() {
    std::cout << "written before the overflow\n";
    return deeper(0) == 0 ? BodyOutcome{} : BodyOutcome{"unreachable"};
}

// A helper thread that the check hands its capture on to, as checks are told to.
template <typename Work>
void on_helper_thread(Work work) {
    std::thread helper([capture = runner::current_capture(), work] {
        runner::ScopedCapture inherit(capture);
        work();
    });
    helper.join();
}

BodyOutcome helper_abort() {
    on_helper_thread([] {
        std::cout << "from the helper\n";
        std::abort();
    });
    return {};
}

// Not handed on: the thread belongs to no check the runner could name, and it is not "main".
BodyOutcome helper_not_handed_on_aborts() {
    std::thread([] { std::abort(); }).join();
    return {};
}

BodyOutcome helper_stack_overflow() {
    on_helper_thread([] {
        std::cout << "written by the helper before the overflow\n";
        (void)deeper(0);
    });
    return {};
}

// A name longer than any buffer a report is composed in.
constexpr std::size_t long_name_size = 560;
constexpr auto long_name_bytes = [] {
    std::array<char, long_name_size> name{};
    constexpr std::string_view stem = "long_name_aborts_";
    for (std::size_t i = 0; i < name.size(); ++i) name[i] = i < stem.size() ? stem[i] : 'x';
    return name;
}();

BodyOutcome long_name_aborts() {
    std::abort();
}

// One frame of 3 MiB, more than the whole 2 MiB stack: without probes the frame lands in the
// stack mapped just below (a neighbouring worker's) and the check passes. It waits until the
// neighbours have started, so their stacks are there.
BodyOutcome stack_big_frame() {
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    constexpr std::size_t frame_size = 3 * 1024 * 1024;
    volatile char* const frame = static_cast<char*>(__builtin_alloca(frame_size));
    frame[0] = 1;
    return frame[0] == 1 ? BodyOutcome{} : BodyOutcome{"unreachable"};
}

BodyOutcome stack_neighbour() {
    std::this_thread::sleep_for(std::chrono::seconds(1));
    return {};
}

// Another file takes the marker's place while the run goes on; the runner must leave it there.
BodyOutcome marker_replaced() {
    const std::optional<std::string> marker = platform::environment_variable("TEST_PREMATURE_EXIT_FILE");
    if (!marker) return "TEST_PREMATURE_EXIT_FILE is not set";
    std::remove(marker->c_str());
    std::ofstream(*marker) << "someone else's\n";
    return {};
}

BodyOutcome exit_mid_run() {
    std::cout << "written before the exit\n";
    std::exit(0);
}

// For the run that fails first and then ends the process through quick_exit.
BodyOutcome fails_first() {
    return "failed before the quick_exit";
}

#ifndef _WIN32  // MinGW's library has no quick_exit
BodyOutcome quick_exit_mid_run() {
    std::quick_exit(0);
}
#endif

// Out of the process's reach: no handler runs, so only the marker can tell.
BodyOutcome underscore_exit_mid_run() {
    ::_exit(0);
}

#ifndef _WIN32
// A child forked by a check ends as it would anywhere: by its exit status or its signal, with
// nothing of the runner's said or repeated.
BodyOutcome forks_children() {
    std::cout << "the parent's captured output\n";
    const auto child = [](auto ending) -> int {
        const pid_t pid = ::fork();
        if (pid == 0) ending();
        int status = 0;
        if (pid < 0 || ::waitpid(pid, &status, 0) != pid) return -1;
        return status;
    };
    const int exited = child([] { std::exit(3); });
    if (!WIFEXITED(exited) || WEXITSTATUS(exited) != 3)
        return "the child's exit(3) became " + std::to_string(exited);
    const int aborted = child([] { std::abort(); });
    if (!WIFSIGNALED(aborted) || WTERMSIG(aborted) != SIGABRT) {
        return "the child's abort became " + std::to_string(aborted);
    }
    return {};
}
#endif

// Moves the process to another folder, as a check testing a program's folder handling may.
BodyOutcome changes_folder() {
    return ::chdir("/") == 0 ? BodyOutcome{} : BodyOutcome{"chdir failed"};
}

// Without a capture: whole lines that wait in this thread's buffer (standard output is no
// terminal) while another check ends the process.
std::atomic<bool> lines_waiting{false};

BodyOutcome lines_then_wait() {
    for (int i = 0; i < 3; ++i) std::cout << "waiting line " << i << '\n';
    lines_waiting.store(true);
    std::this_thread::sleep_for(std::chrono::seconds(5));
    return {};
}

BodyOutcome abort_after_lines_elsewhere() {
    while (!lines_waiting.load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::abort();
}

// Without a capture: lines of 100 bytes from two threads of one check, 20000 each, so that
// every write is a buffer of several KiB.
BodyOutcome long_lines_from_threads() {
    const auto lines = [](char who) {
        for (int i = 0; i < 20000; ++i) std::cout << std::string(99, who) << '\n';
    };
    std::thread helper(lines, 'h');
    lines('w');
    helper.join();
    return {};
}

// Set by the out-of-memory checks: every later allocation on their worker thread fails, as
// under a memory limit, so what the runner does after the body must not need memory.
thread_local bool refuse_allocations = false;

BodyOutcome oom_after_output() {
    std::cout << "output that has to be handed over without a copy\n";
    refuse_allocations = true;
    return {};
}

// Without a capture: many small pieces from two threads at once, and a last line left open.
BodyOutcome uncaptured_lines_from_threads() {
    const auto lines = [](const char* who) {
        for (int i = 0; i < 2000; ++i) std::cout << who << ' ' << i << '\n';
    };
    std::thread helper(lines, "helper");
    lines("worker");
    helper.join();
    std::cout << "tail";
    return {};
}

BodyOutcome oom_while_failing() {
    runner::Failure failure("a failure whose report needs memory", here());
    refuse_allocations = true;
    throw failure;
}

struct Entry {
    std::string_view name;
    runner::CheckFn body;
    runner::ShouldFail should_fail = {};
    bool ignore = false;
    std::optional<std::string_view> ignore_message = std::nullopt;
    runner::BenchFn bench = nullptr;  // set for a benchmark, whose `body` is then unused
};

constexpr runner::CheckDescriptor descriptor(const Entry& entry, std::uint64_t line) {
    return runner::CheckDescriptor{
        .name = entry.name,
        .ignore = entry.ignore,
        .ignore_message = entry.ignore_message,
        .source_path = source_path,
        .start_line = line,
        .start_col = 4,
        .end_line = line,
        .end_col = 4 + entry.name.size(),
        .should_fail = entry.should_fail,
        .compile_fail = false,
        .compile_only = false,
        .kind = runner::CheckKind::Integration,
        .body = entry.bench != nullptr ? runner::CheckBody{runner::BodyKind::Benchmark, nullptr, entry.bench}
                                       : runner::CheckBody{runner::BodyKind::Check, entry.body, nullptr},
    };
}

using runner::ShouldFail;
using runner::ShouldFailMode;

constexpr std::array entries{
    Entry{"bench_sum_page", nullptr, {}, false, std::nullopt, bench_sum_page},
    Entry{"fail_equality", fail_equality},
    Entry{"fail_printing_markup", fail_printing_markup},
    Entry{"fail_returned_text", fail_returned_text},
    Entry{"fail_std_exception", fail_std_exception},
    Entry{"fail_with_long_message", fail_with_long_message},
    Entry{"fatal_terminate", fatal_terminate},
    Entry{"ignored_plain", passes, {}, true},
    Entry{"ignored_with_reason", passes, {}, true, "not on this machine"},
    Entry{"pass_helper_thread_output", pass_helper_thread_output},
    Entry{"pass_plain", passes},
    Entry{"pass_printing", pass_printing},
    Entry{"should_fail_fails", should_fail_fails, {ShouldFailMode::Yes, {}}},
    Entry{"should_fail_passes", passes, {ShouldFailMode::Yes, {}}},
    Entry{"should_fail_text_found", should_fail_fails, {ShouldFailMode::YesWithText, "as exp"}},
    Entry{"should_fail_text_missing", should_fail_fails, {ShouldFailMode::YesWithText, "a \"quoted\" text"}},
    Entry{"should_fail_text_non_text", should_fail_text_non_text, {ShouldFailMode::YesWithText, "anything"}},
    Entry{"slow_sleeps", slow_sleeps},
    Entry{"terse_01", passes},
    Entry{"terse_02", passes},
    Entry{"terse_03", passes},
    Entry{"terse_04", passes},
    Entry{"terse_05", passes},
    Entry{"terse_06", passes},
    Entry{"terse_07", passes},
    Entry{"terse_08", passes},
    Entry{"terse_09", passes},
    Entry{"terse_10", passes},
    Entry{"terse_11_fails", fail_equality},
    Entry{"terse_12", passes},
};

constexpr std::array hazards{
    Entry{"abort_after_lines_elsewhere", abort_after_lines_elsewhere},
    Entry{"changes_folder", changes_folder},
    Entry{"exit_mid_run", exit_mid_run},
    Entry{"fatal_abort", fatal_abort},
    Entry{"fatal_null_dereference", fatal_null_dereference},
    Entry{"fatal_stack_overflow", fatal_stack_overflow},
#ifndef _WIN32  // no fork on Windows
    Entry{"forks_children", forks_children},
#endif
    Entry{"helper_abort", helper_abort},
    Entry{"helper_not_handed_on_aborts", helper_not_handed_on_aborts},
    Entry{"helper_stack_overflow", helper_stack_overflow},
    Entry{"lines_then_wait", lines_then_wait},
    Entry{"long_lines_from_threads", long_lines_from_threads},
    Entry{{long_name_bytes.data(), long_name_bytes.size()}, long_name_aborts},
    Entry{"marker_replaced", marker_replaced},
    Entry{"oom_after_output", oom_after_output},
    Entry{"oom_while_failing", oom_while_failing},
    Entry{"quick_exit_a_fails", fails_first},
#ifndef _WIN32
    Entry{"quick_exit_b_exits", quick_exit_mid_run},
#endif
    // Started first, so its stack lies above the neighbours' (the system maps downwards).
    Entry{"stack_big_frame", stack_big_frame},
    Entry{"stack_neighbour_1", stack_neighbour},
    Entry{"stack_neighbour_2", stack_neighbour},
    Entry{"stack_neighbour_3", stack_neighbour},
    Entry{"uncaptured_lines_from_threads", uncaptured_lines_from_threads},
    Entry{"underscore_exit_mid_run", underscore_exit_mid_run},
};

// Lines are nominal: each check "stands" ten lines after the previous one.
template <std::size_t count>
constexpr auto registry_of(const std::array<Entry, count>& table) {
    std::array<runner::CheckDescriptor, count> registry{};
    for (std::size_t i = 0; i < count; ++i) registry[i] = descriptor(table[i], 10 * (i + 1));
    return registry;
}

constexpr auto registry = registry_of(entries);
constexpr auto hazard_registry = registry_of(hazards);

}  // namespace

void* operator new(std::size_t size) {
    if (refuse_allocations) throw std::bad_alloc();
    if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
    throw std::bad_alloc();
}
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}

int main(int argc, char** argv) {
    if (platform::environment_variable("RUNNER_FIXTURE_HAZARDS")) {
        runner::run_registry(hazard_registry, argc, argv);
    } else {
        runner::run_registry(registry, argc, argv);
    }
    return 0;
}
