// Sleeping until a word of memory changes, and waking a thread that sleeps on it: the system's
// own wait on an address. Unlike a condition variable, a woken waiter takes back no mutex, so a
// wake-up costs no further system call once the waiter has looked.
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <optional>

namespace platform {

// Sleeps while `word` holds `expected`, until a wake, the deadline (none: no limit), or a
// spurious wake-up: the caller looks again in every case.
void wait_on_word(const std::atomic<std::uint32_t>& word, std::uint32_t expected,
                  std::optional<std::chrono::steady_clock::time_point> deadline);

// Wakes one thread sleeping on `word`, if any.
void wake_one_on_word(std::atomic<std::uint32_t>& word);

}  // namespace platform
