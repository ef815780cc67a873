#include "command_line/grammar.hpp"
#include "command_line/grammar_parts.hpp"

namespace command_line {
namespace {

using arg_parser::Command;
using arg_parser::ValueType;
using namespace grammar_parts;

// `start` and `revive` share their arguments.
Command id_with_period(std::string name, std::string group, std::string about) {
    Command command(std::move(name));
    attach_arguments(command, std::move(group), text_positional("id").required(), number_option("period"));
    command.about(std::move(about));
    return command;
}

Command stop() {
    Command command("stop");
    attach_arguments(command, "Stop", text_positional("id"), flag("all"));
    command.about("Stop a live agent or all live agents");
    return command;
}

// `commune`, `psyche-download` and `clear-psyche` take one optional self id.
Command optional_self_id(std::string name, std::string group, std::string about) {
    Command command(std::move(name));
    attach_arguments(command, std::move(group), text_positional("self_id"));
    command.about(std::move(about));
    return command;
}

Command pulse_wait() {
    Command command("pulse-wait");
    attach_arguments(command, "PulseWait", number_positional("seconds", ValueType::U64).required());
    command.about("Wait for a pulse");
    return command;
}

Command context_save() {
    Command command("context-save");
    attach_arguments(command, "ContextSave", text_positional("self_id").required(), trailing_list("summary"));
    command.about("Save context for a live agent");
    return command;
}

Command boot_spine() {
    Command command("boot-spine");
    attach_arguments(command, "BootSpine", text_positional("id").required());
    command.about("Start the Spine supervisor");
    return command;
}

Command timed_pulse() {
    Command command("timed-pulse");
    attach_arguments(command, "TimedPulse", text_positional("self_id").required(),
                     text_positional("time_spec").required(), trailing_list("message"));
    command.about("Schedule a timed pulse (one-shot reminder)");
    return command;
}

Command signoff() {
    Command command("signoff");
    attach_arguments(command, "Signoff", text_positional("id").required(), text_positional("has_psyche"),
                     text_option("message").short_name('m').help("Optional final commune message bundled with signoff"));
    command.about("Graceful signoff with INIT_SIGNOFF");
    return command;
}

Command amend_signoff() {
    Command command("amend-signoff");
    attach_arguments(command, "AmendSignoff", text_positional("self_id").required(), trailing_list("message"));
    command.about("Amend Psyche context after signoff with additional notes");
    return command;
}

Command bare(std::string name, std::string about) {
    Command command(std::move(name));
    command.about(std::move(about));
    return command;
}

}  // namespace

Command add_live_subcommands(Command live) {
    live.subcommand(id_with_period("start", "Start", "Start a live agent"))
        .subcommand(stop())
        .subcommand(bare("list", "List live agents"))
        .subcommand(optional_self_id("commune", "Commune", "Send a communal update (reads message body from stdin)"))
        .subcommand(pulse_wait())
        .subcommand(bare("list-psyches", "List psyche processes"))
        .subcommand(context_save())
        .subcommand(optional_self_id("psyche-download", "PsycheDownload", "Download psyche state"))
        .subcommand(optional_self_id("clear-psyche", "ClearPsyche", "Clear psyche state"))
        .subcommand(id_with_period("revive", "Revive", "Revive a live agent"))
        .subcommand(boot_spine())
        .subcommand(timed_pulse())
        .subcommand(signoff())
        .subcommand(amend_signoff());
    return live;
}

}  // namespace command_line
