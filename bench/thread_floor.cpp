// The floor under a check program's run time: a process that only starts and joins threads with
// 2 MiB stacks, as the runner does for each check, and does nothing else.
// `thread_floor [N [AT_ONCE [calls]]]`: N threads (43 by default, the check program's count),
// started in batches of AT_ONCE, each batch joined before the next (by default all at once; 1 is
// the bare create-and-join of one thread after another). With `calls`, each thread also makes the
// two system calls a worker must make (its name, its alternate signal stack) and one line is
// written to standard output before each thread starts, as a report line is: the floor of a
// runner whose own code would cost nothing.
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <charconv>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t default_thread_count = 43;
constexpr std::size_t stack_size = 2 * 1024 * 1024;

constexpr std::size_t alternate_stack_size = 64 * 1024;

void* idle(void*) {
    return nullptr;
}

// `alternate`: this thread's alternate signal stack, alternate_stack_size bytes.
void* named_with_alternate_stack(void* alternate) {
    pthread_setname_np(pthread_self(), "floor");
    stack_t stack{};
    stack.ss_sp = alternate;
    stack.ss_size = alternate_stack_size;
    sigaltstack(&stack, nullptr);
    return nullptr;
}

bool read_count(const char* text, std::size_t& count) {
    const std::string_view given = text;
    const auto [end, problem] = std::from_chars(given.data(), given.data() + given.size(), count);
    return problem == std::errc() && end == given.data() + given.size() && count > 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t count = default_thread_count;
    std::size_t at_once = 0;
    const bool calls = argc > 3 && std::string_view(argv[3]) == "calls";
    if ((argc > 1 && !read_count(argv[1], count)) || (argc > 2 && !read_count(argv[2], at_once)) ||
        (argc > 3 && !calls) || argc > 4) {
        std::fputs("usage: thread_floor [N [AT_ONCE [calls]]]\n", stderr);
        return 2;
    }
    if (at_once == 0) at_once = count;
    // One alternate stack for each thread of a batch, reused by the next batch's.
    std::vector<std::unique_ptr<char[]>> alternates;
    if (calls) {
        for (std::size_t slot = 0; slot < at_once; ++slot) {
            alternates.push_back(std::make_unique<char[]>(alternate_stack_size));
        }
    }
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stack_size);
    std::vector<pthread_t> batch;
    batch.reserve(at_once);
    for (std::size_t started = 0; started < count;) {
        batch.clear();
        for (; batch.size() < at_once && started < count; ++started) {
            pthread_t thread;
            if (calls && write(1, "test floor ... ok\n", 18) != 18) {
                std::perror("write");
                return 1;
            }
            const int created = calls ? pthread_create(&thread, &attributes, named_with_alternate_stack,
                                                       alternates[batch.size()].get())
                                      : pthread_create(&thread, &attributes, idle, nullptr);
            if (created != 0) {
                std::perror("pthread_create");
                return 1;
            }
            batch.push_back(thread);
        }
        for (pthread_t thread : batch) pthread_join(thread, nullptr);
    }
    pthread_attr_destroy(&attributes);
    return 0;
}
