// The floor under the check program's run time: a process that only starts and joins 43
// threads with 2 MiB stacks, as the runner does for the 43 checks, and does nothing else.
#include <pthread.h>

#include <array>
#include <cstdio>

namespace {

constexpr std::size_t thread_count = 43;
constexpr std::size_t stack_size = 2 * 1024 * 1024;

void* idle(void*) {
    return nullptr;
}

}  // namespace

int main() {
    std::array<pthread_t, thread_count> threads{};
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, stack_size);
    for (pthread_t& thread : threads) {
        if (pthread_create(&thread, &attributes, idle, nullptr) != 0) {
            std::perror("pthread_create");
            return 1;
        }
    }
    pthread_attr_destroy(&attributes);
    for (pthread_t thread : threads) pthread_join(thread, nullptr);
    return 0;
}
