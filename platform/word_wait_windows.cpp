#include "platform/word_wait.hpp"

#include "platform/windows_api.hpp"

namespace platform {

void wait_on_word(const std::atomic<std::uint32_t>& word, std::uint32_t expected,
                  std::optional<std::chrono::steady_clock::time_point> deadline) {
    win32::Dword milliseconds = win32::infinite;
    if (deadline) {
        const auto remaining = *deadline - std::chrono::steady_clock::now();
        if (remaining <= std::chrono::steady_clock::duration::zero()) return;
        // Rounded up, so the wait never ends before the deadline; the caller looks again anyway.
        const auto rounded = std::chrono::ceil<std::chrono::milliseconds>(remaining).count();
        milliseconds = rounded < static_cast<long long>(win32::infinite) ? static_cast<win32::Dword>(rounded)
                                                                         : win32::infinite - 1;
    }
    std::uint32_t compare = expected;
    // Timed out or woken: the caller looks again either way.
    (void)win32::WaitOnAddress(const_cast<std::atomic<std::uint32_t>*>(&word), &compare, sizeof compare,
                               milliseconds);
}

void wake_one_on_word(std::atomic<std::uint32_t>& word) {
    win32::WakeByAddressSingle(&word);
}

}  // namespace platform
