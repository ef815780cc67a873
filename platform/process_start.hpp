// What a program does first: take its arguments as UTF-8 and make the standard streams write
// bytes exactly as given.
#pragma once

#include <string>
#include <vector>

namespace platform {

// The process's arguments, the first being the program name as invoked. On Windows they are
// read from the wide command line, so non-ASCII words arrive as UTF-8 whatever the code page.
std::vector<std::string> program_arguments(int argc, char** argv);

// Standard output and error in binary mode: no carriage return is added before a line feed.
void use_binary_standard_streams();

}  // namespace platform
