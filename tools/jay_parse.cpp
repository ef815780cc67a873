// jay-parse WORD...: shows what a `jay` command line means. It parses "jay" followed by the
// words with the real grammar and prints the command's one-line rendering.
//   0  parsed (rendering on stdout), or help asked for (help on stdout)
//   2  refused by the grammar (the parser's message on stderr)
//   1  the output could not be written (a message on stderr says why), or the grammar and the
//      model disagree (a defect)
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "command_line/extraction.hpp"
#include "command_line/rendering.hpp"
#include "runner/platform/broken_pipe.hpp"
#include "runner/platform/process_start.hpp"

namespace {

constexpr int parsed = 0;
constexpr int defect = 1;
constexpr int refused = 2;

// Everything goes out through one write per stream, with one final line break. A failure is
// told on standard error (which may itself be what failed).
bool write_line(std::FILE* stream, std::string text) {
    if (text.empty() || text.back() != '\n') text.push_back('\n');
    errno = 0;
    if (std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0) {
        return true;
    }
    const int error = errno;
    if (stream != stderr) {
        std::fprintf(stderr, "jay-parse: cannot write the output: %s\n",
                     error != 0 ? std::strerror(error) : "write failed");
    }
    return false;
}

std::string meaning(const command_line::Cli& cli) {
    // The root has no arguments of its own, so a parse without a subcommand (`jay --`) is the
    // only way to get here without a command; say so rather than print nothing.
    return cli.command ? command_line::rendered(*cli.command) : std::string("None");
}

int run(std::vector<std::string> arguments) {
    const command_line::Extracted<command_line::Cli> outcome = command_line::parse_command_line(arguments);
    if (const auto* cli = std::get_if<command_line::Cli>(&outcome)) {
        return write_line(stdout, meaning(*cli)) ? parsed : defect;
    }
    const auto& error = std::get<arg_parser::Error>(outcome);
    if (error.is_help()) return write_line(stdout, error.render_for_person()) ? parsed : defect;
    return write_line(stderr, error.render_for_person()) ? refused : defect;
}

}  // namespace

int main(int argc, char** argv) {
    // A reader that went away is an output that cannot be written: status 1 with a message,
    // not a silent death by signal.
    runner::platform::ignore_broken_pipe_signal();
    runner::platform::use_binary_standard_streams();
    std::vector<std::string> arguments = runner::platform::program_arguments(argc, argv);
    // The grammar's own program name, whatever this program's file is called.
    if (arguments.empty()) arguments.emplace_back();
    arguments.front() = "jay";
    try {
        return run(std::move(arguments));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "jay-parse: %s\n", failure.what());
        return defect;
    }
}
