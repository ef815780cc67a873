// How many logical processors this process may run on.
#pragma once

#include <cstddef>

namespace platform {

// At least 1, also when the system cannot tell.
std::size_t available_processors();

}  // namespace platform
