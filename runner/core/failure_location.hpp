// Where the runner itself stops: one helper for every failure the runner raises, so each names
// its source file the same way.
#pragma once

#include <source_location>
#include <string_view>

#include "runner/core/check.hpp"

namespace runner {

// A source file named relative to the project ("runner/options/environment_reading.cpp"). The build
// maps the project folder away; an absolute name keeps only its part from "runner/" on.
std::string_view project_relative(std::string_view file);

// A location inside the runner itself, for every failure the runner raises.
FailureLocation runner_location(std::source_location where = std::source_location::current());

}  // namespace runner
