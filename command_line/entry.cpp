/*
 * Turns a program's raw arguments into a parsed command or an exit status, printing what the user
 * must see on the way. The argc/argv overload copies its strings and hands them to the span
 * overload, which sends help and refusals through the line writer. Whether that write succeeds
 * decides between the regular status and the one for failed output.
 */
#include "command_line/entry.hpp"

#include <cerrno>
#include <cstring>
#include <exception>
#include <vector>

#include "command_line/extraction.hpp"

namespace command_line {

bool write_output_line(std::FILE* stream, std::string text, std::string_view tool) {
    if (text.empty() || text.back() != '\n') text.push_back('\n');
    // Cleared first because a failed write need not set errno, and a leftover value would name the
    // wrong reason. Zero later selects "write failed".
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0) {
        return true;
    }
    const int error = errno;
    if (stream != stderr) {
        std::fprintf(stderr, "%.*s: cannot write the output: %s\n", static_cast<int>(tool.size()),
                     tool.data(), error != 0 ? std::strerror(error) : "write failed");
    }
    return false;
}

MainOutcome parse_main_arguments(std::span<const std::string> arguments, std::string_view tool) {
    std::vector<std::string> words(arguments.begin(), arguments.end());
    // The grammar's own program name, whatever this program's file is called.
    if (words.empty()) words.emplace_back();
    // Overwrites the first word, so callers must include the program name: given {"list"} alone,
    // the command itself would be lost.
    words.front() = "jay";
    try {
        Extracted<Cli> outcome = parse_command_line(words);
        if (auto* cli = std::get_if<Cli>(&outcome)) return std::move(*cli);
        const auto& error = std::get<arg_parser::Error>(outcome);
        if (error.is_help()) {
            return ExitStatus{write_output_line(stdout, error.render_for_person(), tool)
                                  ? help_status
                                  : output_failed_status};
        }
        return ExitStatus{write_output_line(stderr, error.render_for_person(), tool) ? refused_status
                                                                                     : output_failed_status};
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "%.*s: %s\n", static_cast<int>(tool.size()), tool.data(), failure.what());
        return ExitStatus{output_failed_status};
    }
}

MainOutcome parse_main_arguments(int argc, const char* const* argv, std::string_view tool) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc && argv && argv[i]; ++i) arguments.emplace_back(argv[i]);
    return parse_main_arguments(arguments, tool);
}

}  // namespace command_line
