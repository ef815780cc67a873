#include "platform/broken_pipe.hpp"

namespace platform {

// No such signal: a write to a closed pipe already fails with an error there.
void ignore_broken_pipe_signal() {}

}  // namespace platform
