#include "platform/call_error.hpp"

namespace platform {

// The C runtime's numbers, not the system's codes (see the header).
std::error_code errno_code(int number) noexcept {
    return {number, std::generic_category()};
}

}  // namespace platform
