/*
 * Copies argv as it stands; POSIX streams have no text mode to leave.
 */
#include "platform/process_start.hpp"

namespace platform {

std::vector<std::string> program_arguments(int argc, char** argv) {
    return std::vector<std::string>(argv, argv + (argc > 0 ? argc : 0));
}

void use_binary_standard_streams() {}

}  // namespace platform
