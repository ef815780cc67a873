#include "platform/standard_streams.hpp"

namespace platform {

// The log file is opened by name here and never lands on a standard handle; a write to a
// missing output fails on its own and is reported then.
void reserve_standard_descriptors() {}

Status standard_output_writable() {
    return {};
}

}  // namespace platform
