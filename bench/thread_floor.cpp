// The floor under a check program's run time: a process that only starts and joins threads with
// 2 MiB stacks, as the runner does for each check, and does nothing else.
// `thread_floor [N [AT_ONCE]]`: N threads (43 by default, the check program's count), started in
// batches of AT_ONCE, each batch joined before the next (by default all at once; 1 is the bare
// create-and-join of one thread after another).
#include <pthread.h>

#include <charconv>
#include <cstdio>
#include <string_view>
#include <vector>

namespace {

constexpr std::size_t default_thread_count = 43;
constexpr std::size_t stack_size = 2 * 1024 * 1024;

void* idle(void*) {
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
    if ((argc > 1 && !read_count(argv[1], count)) || (argc > 2 && !read_count(argv[2], at_once)) ||
        argc > 3) {
        std::fputs("usage: thread_floor [N [AT_ONCE]]\n", stderr);
        return 2;
    }
    if (at_once == 0) at_once = count;
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stack_size);
    std::vector<pthread_t> batch;
    batch.reserve(at_once);
    for (std::size_t started = 0; started < count;) {
        batch.clear();
        for (; batch.size() < at_once && started < count; ++started) {
            pthread_t thread;
            if (pthread_create(&thread, &attributes, idle, nullptr) != 0) {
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
