// A front end for `jay`: the command line comes from the installed package, parsed, helped and
// refused exactly as jay-parse does; this program only says what it would do with the command.
#include <csignal>
#include <cstdio>
#include <string>
#include <variant>

#include "command_line/entry.hpp"
#include "command_line/model.hpp"

namespace {

namespace commands = command_line::commands;
namespace live = command_line::live;

template <class... Handlers>
struct Dispatch : Handlers... {
    using Handlers::operator()...;
};

std::string live_action(const command_line::LiveCommands& command) {
    return std::visit(
        Dispatch{
            [](const live::Start& start) { return "start the live agent " + start.id; },
            [](const live::Stop& stop) {
                return stop.all ? std::string("stop every live agent")
                                : "stop the live agent " + stop.id.value_or("of this session");
            },
            [](const live::List&) { return std::string("list the live agents"); },
            [](const auto&) { return std::string("a live command this example leaves to jay"); },
        },
        command.value);
}

std::string action(const command_line::Commands& command) {
    return std::visit(
        Dispatch{
            [](const commands::Send& send) {
                return std::string(send.deferred ? "queue" : "send") + " a message to " + send.target;
            },
            [](const commands::Ring& ring) { return "ring " + ring.target + " and wait for a reply"; },
            [](const commands::Whoami&) { return std::string("tell who this agent is"); },
            [](const commands::Live& live) { return live_action(live.command); },
            [](const auto&) { return std::string("a command this example leaves to jay"); },
        },
        command.value);
}

}  // namespace

int main(int argc, char** argv) {
#ifdef SIGPIPE
    // A closed output pipe is a failed write, reported with status 1, rather than a signal that
    // ends the program before it can say so.
    std::signal(SIGPIPE, SIG_IGN);
#endif
    const command_line::MainOutcome outcome = command_line::parse_main_arguments(argc, argv, "jay_frontend");
    if (const auto* status = std::get_if<command_line::ExitStatus>(&outcome)) return status->value;
    const command_line::Cli& cli = std::get<command_line::Cli>(outcome);
    const std::string what = cli.command ? "would " + action(*cli.command) : std::string("nothing to do");
    return command_line::write_output_line(stdout, what, "jay_frontend") ? 0
                                                                         : command_line::output_failed_status;
}
