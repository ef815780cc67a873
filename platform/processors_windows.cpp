/*
 * Counts the active processors of all groups, giving 1 when the call reports 0.
 */
#include "platform/processors.hpp"
#include "platform/windows_api.hpp"

namespace platform {

std::size_t available_processors() {
    const win32::Dword count = win32::GetActiveProcessorCount(win32::all_processor_groups);
    return count > 0 ? static_cast<std::size_t>(count) : 1;
}

}  // namespace platform
