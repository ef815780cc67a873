/*
 * Puts the number unchanged into the system category; 0 gives a code that tests false.
 */
#include "platform/call_error.hpp"

namespace platform {

std::error_code errno_code(int number) noexcept {
    return {number, std::system_category()};
}

}  // namespace platform
