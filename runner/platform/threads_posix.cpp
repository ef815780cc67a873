#include "runner/platform/threads.hpp"

#include <pthread.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>

namespace runner::platform {
namespace {

// Linux keeps 15 bytes of a thread's name.
constexpr std::size_t system_thread_name_bytes = 15;

struct Start {
    void (*entry)(void*);
    void* argument;
};

void* trampoline(void* raw) {
    const Start start = *static_cast<Start*>(raw);
    delete static_cast<Start*>(raw);
    start.entry(start.argument);
    return nullptr;
}

}  // namespace

std::size_t minimum_stack_size() {
    return PTHREAD_STACK_MIN;
}

ThreadStart start_thread(void (*entry)(void*), void* argument, std::size_t stack_size) {
    auto* start = new Start{entry, argument};
    pthread_attr_t attributes;
    ::pthread_attr_init(&attributes);
    ::pthread_attr_setstacksize(&attributes, std::max<std::size_t>(stack_size, PTHREAD_STACK_MIN));
    pthread_t thread{};
    const int refused = ::pthread_create(&thread, &attributes, trampoline, start);
    ::pthread_attr_destroy(&attributes);
    if (refused == 0) return {ThreadHandle{static_cast<std::uintptr_t>(thread)}, false, {}};
    delete start;
    return {std::nullopt, refused == EAGAIN, std::strerror(refused)};
}

void join_thread(ThreadHandle thread) {
    ::pthread_join(static_cast<pthread_t>(thread.value), nullptr);
}

std::uint64_t current_thread_id() {
    return static_cast<std::uint64_t>(::gettid());
}

void name_current_thread(std::string_view name) {
    // No allocation: a worker names itself before its check runs, where memory may be short.
    std::size_t end = std::min(name.size(), system_thread_name_bytes);
    // When the name is cut, never cut a multi-byte character in two.
    if (end < name.size()) {
        while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) --end;
    }
    char terminated[system_thread_name_bytes + 1] = {};
    name.copy(terminated, end);
    (void)::pthread_setname_np(::pthread_self(), terminated);
}

}  // namespace runner::platform
