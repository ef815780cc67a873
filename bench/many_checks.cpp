// A check program with N trivial checks registered at run time, for measuring what the runner
// itself costs per check: `many_checks N [--chatty|--loud] [runner options...]`. With --chatty
// each check prints 16,384 short lines to standard output, in three pieces each, for the cost of
// output with and without capture; with --loud, 1 MiB in one piece, for what the runner does
// with a large captured output.
#include <charconv>
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "runner/runner.hpp"

namespace {

runner::BodyOutcome nothing() {
    return {};
}

runner::BodyOutcome loud() {
    static const std::string mebibyte(1024 * 1024, 'x');
    std::cout << mebibyte;
    return {};
}

runner::BodyOutcome chatty() {
    for (int line = 0; line < 16384; ++line) std::cout << "line " << line << '\n';
    return {};
}

}  // namespace

int main(int argc, char** argv) {
    std::size_t count = 0;
    const std::string_view given = argc > 1 ? argv[1] : "";
    const auto [end, problem] = std::from_chars(given.data(), given.data() + given.size(), count);
    if (given.empty() || problem != std::errc() || end != given.data() + given.size()) {
        std::fputs("usage: many_checks N [--chatty|--loud] [runner options...]\n", stderr);
        return 2;
    }
    int taken = 1;
    runner::CheckFn body = nothing;
    if (argc > 2 && (std::string_view(argv[2]) == "--chatty" || std::string_view(argv[2]) == "--loud")) {
        body = std::string_view(argv[2]) == "--chatty" ? chatty : loud;
        taken = 2;
    }
    // Zero-padded, so that the registry is in ascending order of name as the runner expects.
    const std::size_t digits = std::to_string(count).size();
    std::vector<std::string> names;
    names.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const std::string number = std::to_string(i);
        names.push_back("check_" + std::string(digits - number.size(), '0') + number);
    }
    std::vector<runner::CheckDescriptor> registry;
    registry.reserve(count);
    for (const std::string& name : names) {
        registry.push_back({.name = name,
                            .ignore = false,
                            .ignore_message = std::nullopt,
                            .source_path = "bench/many_checks.cpp",
                            .start_line = 1,
                            .start_col = 1,
                            .end_line = 1,
                            .end_col = 1,
                            .should_fail = {},
                            .compile_fail = false,
                            .compile_only = false,
                            .kind = runner::CheckKind::Unit,
                            .body = {runner::BodyKind::Check, body, nullptr}});
    }
    // The runner reads the options after ours, which the program name's place takes.
    argv[taken] = argv[0];
    runner::run_registry(registry, argc - taken, argv + taken);
    return 0;
}
