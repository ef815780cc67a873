#include "platform/processors.hpp"

#include <sched.h>

namespace platform {

std::size_t available_processors() {
    // The affinity mask, not the machine's count: a pinned process must not oversubscribe.
    cpu_set_t set;
    CPU_ZERO(&set);
    if (::sched_getaffinity(0, sizeof(set), &set) != 0) return 1;
    const int count = CPU_COUNT(&set);
    return count > 0 ? static_cast<std::size_t>(count) : 1;
}

}  // namespace platform
