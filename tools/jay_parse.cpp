// jay-parse WORD...: shows what a `jay` command line means. It parses "jay" followed by the
// words with the real grammar and prints the command's one-line rendering.
//   0  parsed (rendering on stdout), or help asked for (help on stdout)
//   2  refused by the grammar (the parser's message on stderr)
//   1  the output could not be written (a message on stderr says why), or the grammar and the
//      model disagree (a defect)
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

#include "command_line/entry.hpp"
#include "command_line/rendering.hpp"
#include "platform/broken_pipe.hpp"
#include "platform/process_start.hpp"

namespace {

constexpr std::string_view tool = "jay-parse";

std::string meaning(const command_line::Cli& cli) {
    // The root has no arguments of its own, so a parse without a subcommand (`jay --`) is the
    // only way to get here without a command; say so rather than print nothing.
    return cli.command ? command_line::rendered(*cli.command) : std::string("None");
}

int run(const std::vector<std::string>& arguments) {
    const command_line::MainOutcome outcome = command_line::parse_main_arguments(arguments, tool);
    if (const auto* status = std::get_if<command_line::ExitStatus>(&outcome)) return status->value;
    return command_line::write_output_line(stdout, meaning(std::get<command_line::Cli>(outcome)), tool)
               ? 0
               : command_line::output_failed_status;
}

}  // namespace

int main(int argc, char** argv) {
    // A reader that went away is an output that cannot be written: status 1 with a message,
    // not a silent death by signal.
    platform::ignore_broken_pipe_signal();
    platform::use_binary_standard_streams();
    try {
        return run(platform::program_arguments(argc, argv));
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "jay-parse: %s\n", failure.what());
        return command_line::output_failed_status;
    }
}
