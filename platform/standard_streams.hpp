// Standard output and error as the report needs them: never lent to a file the runner opens.
#pragma once

#include "platform/call_error.hpp"

namespace platform {

// Fills each closed standard descriptor (0, 1, 2) with a placeholder that cannot be written, so a
// file opened later (the log file) never takes its number and receives the report or a check's
// output; writing to the placeholder fails as writing to the closed descriptor would have.
// Call before the runner opens anything.
void reserve_standard_descriptors();

// Success when the report can be written to standard output; otherwise the failure a write
// would meet, so a closed output is known before anything is written.
Status standard_output_writable();

}  // namespace platform
