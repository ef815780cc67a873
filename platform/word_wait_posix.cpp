#include "platform/word_wait.hpp"

#include <linux/futex.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <ctime>

namespace platform {
namespace {

static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
                  std::atomic<std::uint32_t>::is_always_lock_free,
              "the system waits on the word itself");

std::uint32_t* address_of(const std::atomic<std::uint32_t>& word) {
    return reinterpret_cast<std::uint32_t*>(const_cast<std::atomic<std::uint32_t>*>(&word));
}

}  // namespace

void wait_on_word(const std::atomic<std::uint32_t>& word, std::uint32_t expected,
                  std::optional<std::chrono::steady_clock::time_point> deadline) {
    // The wait's limit is relative, measured on the monotonic clock, as steady_clock is.
    timespec left{};
    if (deadline) {
        const auto remaining = *deadline - std::chrono::steady_clock::now();
        if (remaining <= std::chrono::steady_clock::duration::zero()) return;
        const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(remaining);
        left.tv_sec = static_cast<std::time_t>(seconds.count());
        left.tv_nsec = static_cast<long>(
            std::chrono::duration_cast<std::chrono::nanoseconds>(remaining - seconds).count());
    }
    // Interrupted, timed out or the word changed first: the caller looks again either way.
    (void)::syscall(SYS_futex, address_of(word), FUTEX_WAIT_PRIVATE, expected, deadline ? &left : nullptr,
                    nullptr, 0);
}

void wake_one_on_word(std::atomic<std::uint32_t>& word) {
    (void)::syscall(SYS_futex, address_of(word), FUTEX_WAKE_PRIVATE, 1, nullptr, nullptr, 0);
}

}  // namespace platform
