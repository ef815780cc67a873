// The check program's checks as tests/expected_checks.txt lists them: the one place the tests
// learn their names and number from (`cmake --build build --target update-check-expectations`
// rewrites it from the program's own listing).
#pragma once

#include <algorithm>
#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/e2e/run_program.hpp"

namespace e2e {

// The file itself: the terse listing, one "NAME: test" line per check.
inline const std::string& expected_listing() {
    static const std::string listing = read_file(EXPECTED_CHECKS);
    return listing;
}

// The names, in registry order.
inline const std::vector<std::string>& expected_checks() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> found;
        std::istringstream lines(expected_listing());
        for (std::string line; std::getline(lines, line);)
            found.push_back(line.substr(0, line.rfind(": test")));
        return found;
    }();
    return names;
}

inline std::size_t expected_count() {
    return expected_checks().size();
}

// How many names contain `part`, as a filter selects them.
inline std::size_t checks_containing(std::string_view part) {
    return static_cast<std::size_t>(
        std::count_if(expected_checks().begin(), expected_checks().end(),
                      [&](const std::string& name) { return name.find(part) != std::string::npos; }));
}

// A passing run's counts when a selection takes `passed` of the checks: "N passed; 0 failed;
// 0 ignored; 0 measured; M filtered out".
inline std::string passed_counts(std::size_t passed) {
    return std::to_string(passed) + " passed; 0 failed; 0 ignored; 0 measured; " +
           std::to_string(expected_count() - passed) + " filtered out";
}

}  // namespace e2e
